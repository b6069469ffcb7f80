// The Greetings page's About box.
#include <QtGlobal>

#include "ShellFixture.h"
#include "common/ProgramVersion.h"

// Collects the About text twice, once in the starting Russian interface and once after ENGRUS has
// switched it, so the second message proves that the box follows the current language. The
// messages reach the sink in click order, Russian at index 0 and English at 1.
TEST_F(ShellTest, AboutShowsVersionLicenceAndQtInTheWindowsLanguage) {
  StartApp();
  QAbstractButton* about = Button("aboutButton");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), "О программе");
  const std::string qt = std::string("Qt ") + qVersion();
  Click(about);
  RunCommand("ENGRUS");
  EXPECT_EQ(about->text(), "About");
  Click(about);
  ASSERT_EQ(sink.Messages.size(), 2u);
  const std::string& russian = sink.Messages[0].Text;
  const std::string& english = sink.Messages[1].Text;
  for (const std::string* text : {&russian, &english}) {
    // rfind with position 0 can match at the start alone, so this requires the version line to
    // come first.
    EXPECT_EQ(text->rfind(ProgramVersionLine() + "\n", 0), 0u) << *text;
    EXPECT_NE(text->find("GPL-3.0-or-later"), std::string::npos) << *text;
    EXPECT_NE(text->find(qt), std::string::npos) << *text;
  }
  EXPECT_NE(russian.find("Лицензия"), std::string::npos) << russian;
  EXPECT_NE(english.find("License"), std::string::npos) << english;
  EXPECT_EQ(english.find("Лицензия"), std::string::npos) << english;
}
