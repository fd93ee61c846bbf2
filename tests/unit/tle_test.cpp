// The element-set reader: fields with their assumed decimal points and
// exponents, the choice of a set, and every kind of malformed line refused
// with its line number and field.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "orbit/tle.h"

namespace {

// Two whole sets serve as the base for every test. Each element line is exactly 69 characters long
// with a correct checksum, and the column numbers passed to edit() count from its first character
// as 1.
const std::string iss_name = "ISS (ZARYA)";
const std::string iss1 = "1 25544U 98067A   22084.12316441  .00006730  00000+0  12782-3 0  9996";
const std::string iss2 = "2 25544  51.6446  32.9367 0004076 310.4490 170.3824 15.49536326332148";
const std::string rs1 = "1 44909U 19096E   25059.62330329  .00000046  00000-0  13769-3 0  9999";
const std::string rs2 = "2 44909  82.5200 294.3755 0217544 171.3671 189.1271 12.79738713241823";

// A line with column 69 made right again after an edit.
std::string summed(std::string l)
{
    // The line must hold at least 69 characters, as columns 1 to 68 are summed and column 69 is
    // overwritten. For iss1 the digits add up to 155 and the one minus adds 1, so 156 gives the
    // checksum 6.
    int sum = 0;
    // A digit counts its value. For anything else the comparison yields 1 for a minus and 0 for
    // letters, points, plus signs and blanks.
    for (int i = 0; i < 68; ++i) sum += (l[i] >= '0' && l[i] <= '9') ? l[i] - '0' : l[i] == '-';
    l[68] = (char)('0' + sum % 10);
    return l;
}

// `l` with columns from `col` (1-based) replaced by `with`, checksum made right.
std::string edit(const std::string& l, int col, const std::string& with)
{
    std::string s = l;
    // As many characters go out as come in, so the line keeps its length and the later columns
    // stay put; that is what lets edits be nested.
    s.replace(col - 1, with.size(), with);
    return summed(s);
}

int find(const std::string& text, const char* want, tle* t, tle_error* e)
{
    return tle_find(text.data(), (uint32_t)text.size(), want, t, e);
}

TEST(Tle, ReadsEveryFieldWithAssumedPointsAndExponents)
{
    tle t;
    tle_error e;
    // The lines end in CR LF, and the name must come back without the CR. A null `want` takes the
    // first set.
    ASSERT_EQ(find(iss_name + "\r\n" + iss1 + "\r\n" + iss2 + "\r\n", nullptr, &t, &e), TLE_FOUND);
    EXPECT_STREQ(t.name, "ISS (ZARYA)");
    EXPECT_EQ(t.catnum, 25544u);
    EXPECT_EQ(t.epoch_year, 2022);
    EXPECT_DOUBLE_EQ(t.epoch_day, 84.12316441);
    EXPECT_DOUBLE_EQ(t.ndot, 0.0000673);
    EXPECT_EQ(t.nddot, 0.0);
    // The field "12782-3" has its point assumed before the first digit and a power of ten at its
    // end: 0.12782 times 10 to the -3.
    EXPECT_DOUBLE_EQ(t.bstar, 0.12782e-3);
    EXPECT_DOUBLE_EQ(t.incl_deg, 51.6446);
    EXPECT_DOUBLE_EQ(t.raan_deg, 32.9367);
    EXPECT_DOUBLE_EQ(t.ecc, 0.0004076);
    EXPECT_DOUBLE_EQ(t.argp_deg, 310.449);
    EXPECT_DOUBLE_EQ(t.manom_deg, 170.3824);
    EXPECT_DOUBLE_EQ(t.mean_motion, 15.49536326);
    EXPECT_EQ(t.revnum, 33214u);

    // Negative drag terms and exponents, a minus counting 1 in the checksum;
    // the two-digit year pivots at 57.
    std::string l1 = edit(edit(edit(iss1, 19, "57"), 45, "-30915-6"), 54, "-13525-3");
    ASSERT_EQ(find(l1 + "\n" + iss2, nullptr, &t, &e), TLE_FOUND) << e.field;
    EXPECT_EQ(t.epoch_year, 1957);
    EXPECT_DOUBLE_EQ(t.nddot, -0.30915e-6);
    EXPECT_DOUBLE_EQ(t.bstar, -0.13525e-3);
    // `t` still held the name from the first read, so this also shows that a set without a name
    // clears it.
    EXPECT_STREQ(t.name, "");
    ASSERT_EQ(find(edit(iss1, 19, "56") + "\n" + iss2, nullptr, &t, &e), TLE_FOUND);
    EXPECT_EQ(t.epoch_year, 2056);
}

TEST(Tle, ChoosesBySetNameCaseInsensitiveOrCatalogueNumber)
{
    // A comment, a set without a name, one in the three-line format's "0 ".
    std::string text = "# kept sets\n" + iss1 + "\n" + iss2 + "\n\n0 RS-44\n" + rs1 + "\n" + rs2 + "\n";
    // Null and "" take the first set, and blanks around a name are ignored. "RS-4" finds nothing
    // because a name must match whole, and "ISS" because the first set has no name in this text.
    struct {
        const char* want;
        int status;
        uint32_t catnum;
    } cases[] = {{nullptr, TLE_FOUND, 25544}, {"", TLE_FOUND, 25544},   {"rs-44", TLE_FOUND, 44909},
                 {" RS-44 ", TLE_FOUND, 44909}, {"44909", TLE_FOUND, 44909}, {"25544", TLE_FOUND, 25544},
                 {"RS-4", TLE_NOT_FOUND, 0},   {"ISS", TLE_NOT_FOUND, 0},   {"12345", TLE_NOT_FOUND, 0}};
    for (const auto& c : cases) {
        tle t{};
        tle_error e;
        ASSERT_EQ(find(text, c.want, &t, &e), c.status) << (c.want ? c.want : "(null)");
        if (c.status == TLE_FOUND) {
            EXPECT_EQ(t.catnum, c.catnum) << (c.want ? c.want : "(null)");
        }
    }
    tle t;
    tle_error e;
    ASSERT_EQ(find(text, "Rs-44", &t, &e), TLE_FOUND);
    // The name comes from the text without its "0 " prefix and in the text's own case, not as it
    // was asked for.
    EXPECT_STREQ(t.name, "RS-44");
}

TEST(Tle, MalformedLineRefusedWithLineNumberAndField)
{
    // The text is a name line, then the two lines; line numbers count every
    // line of the text.
    struct {
        const char* what;
        std::string name, l1, l2;
        int32_t line;
        const char* field;
    } cases[] = {
        {"bad checksum, line 1", iss_name, iss1.substr(0, 68) + "7", iss2, 2, "checksum"},
        {"bad checksum, line 2", iss_name, iss1, iss2.substr(0, 68) + "9", 3, "checksum"},
        {"checksum not a digit", iss_name, iss1, iss2.substr(0, 68) + "x", 3, "checksum"},
        {"a digit changed", iss_name, edit(iss1, 20, "3").substr(0, 68) + iss1.substr(68), iss2, 2, "checksum"},
        {"field in a blank column", iss_name, edit(iss1, 17, "AB"), iss2, 2, "column 18"},
        {"line 2 shifted by a column", iss_name, iss1, " " + iss2, 3, "line 2"},
        {"line too short", iss_name, iss1.substr(0, 60), iss2, 2, "line length"},
        {"line too long", iss_name, iss1, iss2 + "0", 3, "line length"},
        {"bstar exponent sign", iss_name, edit(iss1, 54, " 12782*3"), iss2, 2, "bstar"},
        {"bstar exponent missing", iss_name, edit(iss1, 54, " 127823 "), iss2, 2, "bstar"},
        {"nddot mantissa", iss_name, edit(iss1, 45, " 0.000+0"), iss2, 2, "nddot"},
        {"ndot", iss_name, edit(iss1, 34, " .0000x730"), iss2, 2, "ndot"},
        {"epoch day", iss_name, edit(iss1, 21, "084.1231644."), iss2, 2, "epoch day"},
        {"epoch year", iss_name, edit(iss1, 19, "2x"), iss2, 2, "epoch year"},
        {"catalogue number", iss_name, edit(iss1, 3, "2554A"), iss2, 2, "catalogue number"},
        {"eccentricity with a point", iss_name, iss1, edit(iss2, 27, ".004076"), 3, "eccentricity"},
        {"inclination over 180", iss_name, iss1, edit(iss2, 9, "181.6446"), 3, "inclination"},
        {"mean motion", iss_name, iss1, edit(iss2, 53, "15.495363-6"), 3, "mean motion"},
        {"mismatched catalogue numbers", iss_name, iss1, edit(iss2, 3, "25545"), 3, "catalogue number"},
        {"line 2 missing", iss_name, iss1, "", 3, "line 2"},
        {"line 2 is another line 1", iss_name, iss1, iss1, 3, "line 2"},
        {"line 1 missing", iss_name, iss2, "", 2, "line 1"},
    };
    for (const auto& c : cases) {
        std::string text = c.name + "\n" + c.l1 + "\n" + c.l2 + (c.l2.empty() ? "" : "\n");
        tle t;
        // Neither value matches an expected one, so a refusal that leaves the error unfilled fails
        // the checks below.
        tle_error e{0, nullptr};
        ASSERT_EQ(find(text, nullptr, &t, &e), TLE_MALFORMED) << c.what;
        EXPECT_EQ(e.line, c.line) << c.what;
        EXPECT_STREQ(e.field, c.field) << c.what;
    }
}

TEST(Tle, MalformedSetBeforeTheChosenOneIsRefusedNotSkipped)
{
    // Line 5 (RS-44's line 1) carries a bad checksum; ISS after it.
    std::string text = "# kept\n\nRS-44\n\n" + rs1.substr(0, 68) + "0\n" + rs2 + "\n" + iss_name + "\n" +
                       iss1 + "\n" + iss2 + "\n";
    tle t;
    tle_error e;
    ASSERT_EQ(find(text, "25544", &t, &e), TLE_MALFORMED);
    EXPECT_EQ(e.line, 5);
    EXPECT_STREQ(e.field, "checksum");
    // A name line with no set after it, at the end of the text.
    text = iss_name + "\n" + iss1 + "\n" + iss2 + "\nRS-44\n";
    ASSERT_EQ(find(text, "rs-44", &t, &e), TLE_MALFORMED);
    EXPECT_EQ(e.line, 5);
    EXPECT_STREQ(e.field, "line 1");
}

}  // namespace
