// Removes a scenario's folder when the test that made it has passed, and
// names the folder when it has failed, so a failure can be looked at.
// SINTROVA_KEEP_SCENARIOS=1 keeps every folder.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

struct ScenarioCleanup {
    std::string dir;
    ~ScenarioCleanup()
    {
        if (::testing::Test::HasFailure()) {
            std::printf("scenario folder kept: %s\n", dir.c_str());
            return;
        }
        const char* keep = std::getenv("SINTROVA_KEEP_SCENARIOS");
        if (!(keep && *keep == '1')) std::filesystem::remove_all(dir);
    }
};
