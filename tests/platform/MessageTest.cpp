#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Host.h"
#include "platform/SystemError.h"

TEST(Message, JoinsBothLanguagesAndPicksOne) {
  const Message text = Message("Файл ", "File ") + Message::Verbatim("a.wrl") + Wording{" повреждён", " is damaged"};
  EXPECT_EQ(text.In(UiLanguage::Russian), "Файл a.wrl повреждён");
  EXPECT_EQ(text.In(UiLanguage::English), "File a.wrl is damaged");
  EXPECT_TRUE(Message().empty());
  EXPECT_FALSE(text.empty());
}

TEST(SystemError, WordsCommonReasonsInBothLanguagesAndKeepsTheNumberOfOthers) {
  const Message missing = SystemError(ENOENT);
  EXPECT_EQ(missing.En, "no such file or folder");
  EXPECT_EQ(missing.Ru, "нет такого файла или папки");
  const Message other = SystemError(EPROTO);
  EXPECT_NE(other.En.find("(" + std::to_string(EPROTO) + ")"), std::string::npos);
  EXPECT_NE(other.Ru.find("системная ошибка"), std::string::npos);
}
