/*
 * Runs a DOS program under DOSBox and reads its redirected output to check how the command tail
 * splits into arguments and what exit status comes back.
 */
#include <gtest/gtest.h>
#include "bench/host/dosbox.h"

using namespace bench;

TEST(Toolchain, ComRunsWithArgumentsAndExitStatus)
{
    DosboxRun run;
    run.folder = make_scenario_dir("hello");
    put_file(run.folder, dos_bin_dir() + "/HELLO.COM", "HELLO.COM");
    // `if errorlevel N` holds for N or more, so status 3 needs both tests: 4 fails, 3 holds.
    run.autoexec = {"HELLO.COM  one\t/two=3  > OUT.TXT",
                    "if errorlevel 4 echo high> ST.TXT",
                    "if not errorlevel 4 if errorlevel 3 echo three> ST.TXT"};
    auto r = run_dosbox(run);
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(read_text(run.folder + "/OUT.TXT"),
              "argc=2\r\n[one]\r\n[/two=3]\r\n4294967295 -652 C7\r\n");
    EXPECT_EQ(read_text(run.folder + "/ST.TXT"), "three\r\n");
}
