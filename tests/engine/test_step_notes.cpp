// The depth walk's messages in whole runs: which file each goes to, and its framing.
#include <gtest/gtest.h>

#include <string>

#include "whole_run.h"

using wholerun::count;

TEST(StepNotes, EachMessageGoesToItsFiles)
{
    // Clay 0-4 ft by blow count (4 steps), sand 4-8 ft at 40 pcf with N 60 (4 steps), gravel
    // 8-10 ft with N 20 and a computed coefficient (2 steps), gravelly sand with N 40 below.
    const wholerun::RunOutput r = wholerun::analyse("cap-step-notes.tnd");
    // Stop here if the run did not end normally, so the message counts below are never checked
    // against a run that stopped partway.
    ASSERT_EQ(r.result, tarnel::ResultCode::kNormal);
    struct Case {
        const char *name;
        const char *text;
        // How many times the text is expected in the report and in the run-time file, as count
        // finds it.
        std::size_t report, runtime;
    };
    // The counts follow the layers' steps: four clay steps give four clay warnings, four sand
    // steps at N 60 give four tip warnings, and the two gravel steps at N 20 give two gravel
    // warnings in each file. The sand layer has its blow count, so the missing-strength error
    // should not appear at all.
    const Case cases[] = {
        {"clay strength from blow counts", "THE PREDICTED LOAD TRANSFER IN CLAY BASED ON THE N-VALUE", 4, 0},
        {"sand tip by blow count over 50", "                BLOWS PER FOOT IS =    60.00\n", 4, 0},
        {"missing unit weight", "PLEASE INPUT THE TOTAL UNIT WEIGHT FOR THE SOIL.  THE PROGRAM", 0, 4},
        {"missing sand strength", "PLEASE INPUT EITHER THE N-VALUE", 0, 0},
        {"gravel blow counts of 25 or less", "Blow counts should be greater than 25 for this criterion.", 2, 2},
    };
    for (const Case &c : cases) {
        // Names the failing message, since every case uses the same two checks.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(count(r.report, c.text), c.report);
        EXPECT_EQ(count(r.runtime, c.text), c.runtime);
    }
}

// Checks the exact blank lines around each message as well as its wording. Each block's leading
// and trailing newlines must match exactly, so a missing or extra empty line makes the find fail.
TEST(StepNotes, Framing)
{
    const wholerun::RunOutput r = wholerun::analyse("cap-step-notes.tnd");
    struct Case {
        const char *name;
        const std::string *file;
        std::string block;
    };
    // The first newline of each leading run ends the line before the message, so "\n\n\n" means
    // two empty lines. The gravel message ends with one empty line in both files, while the others
    // end with two.
    const Case cases[] = {
        {"clay warning: two empty lines before, two after", &r.report,
         "\n\n\n*********************WARNING**********************\n"
         "THE PREDICTED LOAD TRANSFER IN CLAY BASED ON THE N-VALUE\n"
         "FROM STANDARD PENETRATION TESTS IS NOT RECOMMENDED FOR\n"
         "THE FINAL DESIGN.  PLEASE INPUT THE UNDRAIDED SHEAR\n"
         "STRENGTH FOR CLAY LAYERS IN THE FINAL DESIGN.\n\n\n"},
        {"sand tip warning, two empty lines after", &r.report,
         "\n                 WARNING MESSAGE                \n"
         "  ------------------------------------------------------------\n"
         "                BLOWS PER FOOT IS =    60.00\n"
         "  UNIT TIP RESISTANCE IS LIMITED TO 30 TSF IF SPT-N IS OVER 50.\n"
         "  LOADING TEST IS RECOMMENDED FOR USING HIGHER VALUE.\n\n\n"},
        {"unit weight error in the run-time file", &r.runtime,
         "\n\n*********************ERROR**********************\n"
         "PLEASE INPUT THE TOTAL UNIT WEIGHT FOR THE SOIL.  THE PROGRAM\n"
         "WILL CONSIDER THE SUBMERGED UNIT WEIGHT INTERNALLY IF THE SOIL\n"
         "IS BELOW THE WATER TABLE WHICH SHOULD BE ENTERED BY THE USER\n\n\n"},
        {"gravel warning in the report: one empty line after", &r.report,
         "\n\n\n*****************WARNING*********************\n"
         "       Blow counts should be greater than 25 for this criterion.\n"
         "       Select other soil criteria and do not use this output data.\n\n"},
        {"gravel warning in the run-time file", &r.runtime,
         "\n\n\n*****************WARNING*********************\n"
         "       Blow counts should be greater than 25 for this criterion.\n"
         "       Select other soil criteria and do not use this output data.\n\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One matching occurrence is enough here, because the first test checks the counts.
        EXPECT_NE(c.file->find(c.block), std::string::npos);
    }
}
