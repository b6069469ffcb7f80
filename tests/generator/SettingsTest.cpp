/*
 * Pins the start values and limits of the generator settings, and the text code that carries a
 * map's settings from one user to another. Most code tests fill a settings object or a
 * DecodedMapCode, encode it, decode the text and compare the whole result, so a setting lost on
 * either way shows up. Exact strings fix the names, order and escaping of the parts, while version
 * 1 codes must remain readable. Bad input has to yield no result and a Message that names the
 * faulty part in both English and Russian.
 */
#include <gtest/gtest.h>

#include "Wordings.h"
#include "generator/GeneratorSettings.h"

TEST(GeneratorSettings, StartValuesMatchTheSliderTable) {
  const GeneratorSettings s;
  // Goes through the member pointers of the table, so a slider added there is checked without a
  // change here.
  for (const SliderInfo& info : SliderTable()) {
    EXPECT_EQ((s.*info.Member).Position, info.Start) << info.Key;
    EXPECT_EQ((s.*info.Member).Maximum, info.High) << info.Key;
    EXPECT_LE(info.Low, info.Start);
  }
  EXPECT_EQ(s.Mode, GeneratorMode::Stripes);
  EXPECT_EQ(s.Mirror, MirrorEffect::Off);
  EXPECT_TRUE(s.ColouredPreview);
  EXPECT_EQ(ValidateSettings(s), "");
}

TEST(GeneratorSettings, ValidationNamesTheBadValue) {
  GeneratorSettings s;
  s.BallsCount.Position = 0;
  EXPECT_NE(ValidateSettings(s).find("balls.count"), std::string::npos);
  s = GeneratorSettings{};
  // Position 50 over the slider's own maximum of 40. The error quotes that maximum and not the
  // table's 100, and sanitizing pulls the position down to it.
  s.IslandsCount = {50, 40};
  EXPECT_NE(ValidateSettings(s).find("islands.count must be in 1..40"), std::string::npos);
  const GeneratorSettings clean = SanitizedSettings(s);
  EXPECT_EQ(clean.IslandsCount.Position, 40);
}

TEST(MapCode, StableReadableForm) {
  GeneratorSettings s;
  s.Mode = GeneratorMode::Islands;
  s.IslandsCount.Position = 20;
  s.Mirror = MirrorEffect::LeftUpToAll;
  EXPECT_EQ(EncodeMapCode(s, 4242), "v2_s4242_islands_islands.count=20_mirror=leftup-all");
  // The mode is written even when it is the start value; other settings at their start values, and
  // a missing seed, leave no part.
  EXPECT_EQ(EncodeMapCode(GeneratorSettings{}, std::nullopt), "v2_stripes");
}

TEST(MapCode, RoundTripForEveryMode) {
  for (int m = 0; m < GeneratorModeCount; ++m) {
    GeneratorSettings s;
    s.Mode = static_cast<GeneratorMode>(m);
    // A different handful of changes per mode.
    const auto& table = SliderTable();
    for (int k = 0; k < 4; ++k) {
      // Steps of 3 pick four different sliders for a mode, and the factor 5 shifts the choice from
      // one mode to the next.
      const SliderInfo& info = table[(m * 5 + k * 3) % SliderCount];
      SliderSetting& slider = s.*info.Member;
      // Odd k lowers the maximum by one, so changed maximums travel too. The remainder keeps the
      // position within the limits: for a range of 1 to 100 with m = 9 and k = 1, the maximum is
      // 99 and the position 1 + 10 % 99 = 11.
      slider.Maximum = info.High - k % 2;
      slider.Position = info.Low + (m + k) % (slider.Maximum - info.Low + 1);
    }
    s.Mirror = static_cast<MirrorEffect>(m % MirrorEffectCount);
    s.Quality = static_cast<BeachQuality>(m % BeachQualityCount);
    s.Negative = m % 2;
    s.NonFlatBeach = m % 3 == 0;
    s.ManualPaint = m % 4 == 1;
    s.PaintBeforeMirror = m % 5 == 2;
    s.ColouredPreview = m % 2 == 0;
    // The file name holds characters with a meaning in the code, the percent and equals signs, and
    // a letter outside ASCII. The folders add a space and underscores, which must not survive.
    if (m == 9) s.SavefilePath = "/tmp/My Saves_1/100%-game=ü.hot";
    if (m == 6) s.MapHeight = 100;
    // Seeds step by 1000 and stay within the accepted 1 to 13332 up to m = 13.
    const std::string code = EncodeMapCode(s, 1 + m * 1000);
    EXPECT_EQ(code.find(' '), std::string::npos) << code;
    Message error;
    const auto decoded = DecodeMapCode(code, &error);
    ASSERT_TRUE(decoded) << code << ": " << error.En;
    // The display preferences are no part of the code, and a saved game goes by its file name.
    GeneratorSettings expected = s;
    // The slider loop may have changed the pen width, and the coloured preview is off for odd m;
    // decoding gives both their start values.
    expected.ColouredPreview = GeneratorSettings().ColouredPreview;
    expected.PenWidth = GeneratorSettings().PenWidth;
    if (m == 9) expected.SavefilePath = "100%-game=ü.hot";
    EXPECT_EQ(decoded->Settings, expected) << code;
    EXPECT_EQ(decoded->SeedIndex, 1 + m * 1000);
    // Encoding the decoded settings must give the same text, even though the savefile has lost its
    // folder.
    EXPECT_EQ(EncodeMapCode(decoded->Settings, decoded->SeedIndex), code);
  }
  const auto noSeed = DecodeMapCode("v1_chess");
  ASSERT_TRUE(noSeed);
  // A code without a seed leaves the seed empty instead of filling one in.
  EXPECT_FALSE(noSeed->SeedIndex);
  EXPECT_EQ(noSeed->Settings.Mode, GeneratorMode::Chess);
}

TEST(MapCode, HoldsEverySettingThatChangesTheCompiledFileAndNothingElse) {
  DecodedMapCode code;
  code.Settings.Mode = GeneratorMode::Savefile;
  code.Settings.SavefilePath = "/home/someone/saves/Game_1.hot";
  code.Settings.NonFlatBeach = true;
  code.Settings.Quality = BeachQuality::Low;
  code.SeedIndex = 77;
  // The values go in by position, so this list depends on the order of the CompileOptions fields.
  code.Compile = {true, false, true, 120, true, true, true, "Зенит_1"};
  code.CloneType = true;
  code.TilesetName = "Green coast";
  // Underscores separate the parts, so one inside a value becomes %5F, as in Game%5F1.hot. A space
  // becomes %20, and Cyrillic letters are escaped byte by byte from UTF-8.
  const std::string text = EncodeMapCode(code);
  EXPECT_EQ(text,
            "v2_s77_savefile_quality=low_rough-beach_savefile=Game%5F1.hot_obstacles_no-ring_whole-land_"
            "obstacles.amount=120_flat-minimap_text=%D0%97%D0%B5%D0%BD%D0%B8%D1%82%5F1_clone_tileset=Green%20coast");
  EXPECT_EQ(text.find("someone"), std::string::npos);  // no local folder
  const auto decoded = DecodeMapCode(text);
  ASSERT_TRUE(decoded);
  DecodedMapCode expected = code;
  expected.Settings.SavefilePath = "Game_1.hot";
  EXPECT_EQ(*decoded, expected);

  // The display preferences leave the code alone.
  DecodedMapCode shown = code;
  shown.Settings.ColouredPreview = false;
  shown.Settings.PenWidth.Position = 33;
  EXPECT_EQ(EncodeMapCode(shown), text);
  // Where and how many obstacles count only while obstacles are on.
  DecodedMapCode off;
  // With obstacles off, the ring and the amount of 7 are dropped, so decoding this code would not
  // bring them back.
  off.Compile.Ring = false;
  off.Compile.ObstacleAmount = 7;
  EXPECT_EQ(EncodeMapCode(off), "v2_stripes");
}

TEST(MapCode, VersionOneCodesStillDecode) {
  // The pen width and the plain preview are no longer written, but old codes hold them: they must
  // be accepted and then ignored. The new encoding below comes out as version 2 without them.
  const auto decoded = DecodeMapCode("v1_s4242_islands_islands.count=20_pen.width=30_plain-preview_savefile=/tmp/a%20b/x.hot");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->SeedIndex, 4242);
  EXPECT_EQ(decoded->Settings.Mode, GeneratorMode::Islands);
  EXPECT_EQ(decoded->Settings.IslandsCount.Position, 20);
  EXPECT_EQ(decoded->Settings.PenWidth, GeneratorSettings().PenWidth);
  EXPECT_TRUE(decoded->Settings.ColouredPreview);
  EXPECT_EQ(decoded->Settings.SavefilePath, "x.hot");
  EXPECT_EQ(decoded->Compile, CompileOptions());
  EXPECT_EQ(EncodeMapCode(*decoded), "v2_s4242_islands_islands.count=20_savefile=x.hot");
}

TEST(MapCode, ErrorsNameTheBadPart) {
  // Each expected text is only a fragment of the English message. Seeds 0 and 13333 lie just
  // outside the range, and the count of 30 is refused because of the maximum of 20 set in the same
  // code.
  const std::pair<const char*, const char*> cases[] = {
      {"", "\"\""},
      {"v3_islands", "\"v3\""},
      {"v2_obstacles.amount=0", "\"obstacles.amount=0\": obstacles.amount must be in 1..200"},
      {"v2_tileset=", "\"tileset=\""},
      {"v2_text=%G1", "\"text=%G1\""},
      {"v1_s0_islands", "\"s0\""},
      {"v1_s13333", "\"s13333\""},
      {"v1_sabc", "\"sabc\""},
      {"v1_islands_islands.count=500", "\"islands.count=500\": islands.count must be in 1..100"},
      {"v1_islands.count=x", "\"islands.count=x\""},
      {"v1_islands.colour=3", "\"islands.colour=3\": unknown setting"},
      {"v1_mirror=sideways", "\"mirror=sideways\""},
      {"v1_quality=best", "\"quality=best\""},
      {"v1_islands__negative", "empty part"},
      {"v1_volcano", "\"volcano\": unknown mode or flag"},
      {"v1_savefile=%4", "\"savefile=%4\""},
      {"v1_islands.count.max=20_islands.count=30", "above its maximum 20"},
      {"v1_map.width=0", "\"map.width=0\""},
  };
  for (const auto& [code, expected] : cases) {
    Message error;
    EXPECT_FALSE(DecodeMapCode(code, &error)) << code;
    EXPECT_NE(error.En.find(expected), std::string::npos) << code << " -> " << error.En;
    // The Russian names the same part, and says why in Russian.
    const std::string lead = "map code part ";
    // Cuts out the quoted part with its closing quote, colon and space. For "v3" the lead is 14
    // characters long and the closing quote is at 17, so 17 + 3 - 14 = 6 characters are taken.
    const std::string part = error.En.substr(lead.size(), error.En.find("\": ") + 3 - lead.size());
    ASSERT_EQ(error.Ru.find("часть кода карты " + part), 0u) << error.Ru;
    // Only the reason after the quoted part is searched for leftover English, since the part
    // itself repeats the code's own Latin text.
    const std::string why = error.Ru.substr(std::string("часть кода карты ").size() + part.size());
    EXPECT_TRUE(HasCyrillic(why)) << error.Ru;
    EXPECT_EQ(EnglishLeftIn(why, {"Savefile"}), std::vector<std::string>{}) << error.Ru;
  }
}

TEST(MapCode, AClonesLookTravelsWithTheCloneTypeOnly) {
  const struct {
    // The default look still writes the clone part itself, and CloneWaterOwn adds no water part.
    // Setting the animated water alone shows that each flag has its own part.
    CloneLook look;
    const char* parts;
  } cases[] = {
      {{}, "_clone"},
      {{true, true, true, CloneWaterOwn}, "_clone_clone-hq-graphics_clone-animate-water_clone-hq-animation"},
      {{false, true, false, CloneWaterOwn}, "_clone_clone-animate-water"},
      {{false, false, false, CloneWaterLightBlue}, "_clone_clone-water=light-blue"},
      {{false, false, false, CloneWaterBrown}, "_clone_clone-water=brown"},
  };
  for (const auto& c : cases) {
    DecodedMapCode code;
    code.CloneType = true;
    code.Clone = c.look;
    const std::string text = EncodeMapCode(code);
    EXPECT_EQ(text, std::string("v2_stripes") + c.parts);
    const auto decoded = DecodeMapCode(text);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(*decoded, code) << text;
  }
  // A M.A.X. map file has no clone look: the code leaves it out, and refuses it alone.
  DecodedMapCode plain;
  plain.Clone.HighQualityGraphic = true;
  EXPECT_EQ(EncodeMapCode(plain), "v2_stripes");
  for (const char* bad : {"v2_clone-hq-graphics", "v2_clone_clone-water=green",
                          "v2_clone_clone-hq-graphics_clone-water=blue"}) {
    Message error;
    EXPECT_FALSE(DecodeMapCode(bad, &error)) << bad;
    EXPECT_NE(error.En.find("clone"), std::string::npos) << bad << " -> " << error.En;
    // The Russian message keeps the Latin name of the part, so it must hold both that word and
    // Cyrillic text.
    EXPECT_NE(error.Ru.find("clone"), std::string::npos) << bad << " -> " << error.Ru;
    EXPECT_TRUE(HasCyrillic(error.Ru)) << bad << " -> " << error.Ru;
  }
}
