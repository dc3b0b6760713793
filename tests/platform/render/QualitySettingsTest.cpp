/*
 * Checks the table of quality levels: the one the game ships, the clamping of a chosen index, and
 * the fallback to a single level when the table is bad or missing. The table and the chosen level
 * are static state shared by all tests, so the fixture resets them on both sides of a test. After
 * a reset the table is read on first use, so a test has to switch the content directory before its
 * first query.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "render/QualitySettings.h"

namespace {
class QualitySettingsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QualitySettings::reset();
    }
    void TearDown() override {
        QualitySettings::reset();
        EngineFixture::TearDown();
    }
};
}  // namespace

TEST_F(QualitySettingsTest, GameTableHasSixNamedLevelsStartingAtSimple) {
    EXPECT_EQ(QualitySettings::levelCount(), 6);
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Fast", "Simple", "Normal", "Good", "Beautiful", "Fantastic"}));
    // Index 1 is "Simple", the level in use before anything has chosen one.
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
    // Higher levels never draw less far than lower ones.
    for (int i = 1; i < 6; ++i) EXPECT_GE(QualitySettings::level(i).drawDistance, QualitySettings::level(i - 1).drawDistance);
}

TEST_F(QualitySettingsTest, IndexOutsideTheTableIsClampedToTheNearestLevel) {
    LogCapture log;
    const struct {
        int asked, used;
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {-1, 0}, {-100, 0}, {6, 5}, {1000, 5}};
    for (const auto& c : cases) {
        QualitySettings::setQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::qualityLevel(), c.used) << "asked " << c.asked;
        EXPECT_EQ(QualitySettings::current().name, QualitySettings::names()[static_cast<size_t>(c.used)]);
    }
    // Four of the seven requests lie outside the table (-1, -100, 6 and 1000) and log a line; 0, 3
    // and 5 are taken silently.
    EXPECT_EQ(log.count("outside 0 to 5"), 4);
}

TEST_F(QualitySettingsTest, BadTablesAreRefusedWithTheReasonAndLeaveOneLevel) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"{}", "at least one level"},
        {"{\"levels\": []}", "at least one level"},
        {"{\"levels\": [{\"renderScale\": 3}]}", "renderScale"},
        {"{\"levels\": [{\"antiAliasing\": 3}]}", "antiAliasing"},
        {"{\"levels\": [{\"shadow\": true}]}", "unknown key 'shadow'"},
        {"{\"levels\": [{\"shadowResolution\": 100}]}", "shadowResolution: expected 0 or 256 to 4096"},
        {"{\"levels\": [{\"shadowResolution\": 8192}]}", "shadowResolution"},
        {"{\"levels\": [{\"shadowSoftness\": 4}]}", "shadowSoftness"},
        {"{\"levels\": [{\"shadowDistance\": 0}]}", "shadowDistance"},
        {"{\"levels\": [{\"vertexLighting\": 1}]}", "vertexLighting"},
        {"{\"levels\": [{\"name\": 5}]}", "name"},
        {"not json", "quality.json"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(QualitySettings::loadFromText(c.text, "quality.json", error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(QualitySettings::levelCount(), 1);
        // With one level left the highest index is 0, so asking for 4 ends at 0. This shows that
        // the fallback table is usable after a failed load.
        QualitySettings::setQualityLevel(4);
        EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    }
}

TEST_F(QualitySettingsTest, MissingFileKeepsTheGameRunningOnOneLevel) {
    TempDir dir;
    useContentDir(dir.path());
    // The capture has to exist before levelCount() below, since that first query is what tries to
    // read the file and logs the failure.
    LogCapture log;
    EXPECT_EQ(QualitySettings::levelCount(), 1);
    EXPECT_EQ(log.count("cannot read the quality levels"), 1);
}
