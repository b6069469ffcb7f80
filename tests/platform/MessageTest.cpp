/*
 * Checks the two-language texts shown to the user: pieces joined into one Message keep their
 * Russian and English sides in step, and SystemError turns an errno value into such a pair.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Host.h"
#include "platform/SystemError.h"

TEST(Message, JoinsBothLanguagesAndPicksOne) {
  // Verbatim text, here a file name, goes into both languages unchanged.
  const Message text =
      Message("Файл ", "File ") + Message::Verbatim("a.wrl") + Wording{" повреждён", " is damaged"};
  EXPECT_EQ(text.In(UiLanguage::Russian), "Файл a.wrl повреждён");
  EXPECT_EQ(text.In(UiLanguage::English), "File a.wrl is damaged");
  EXPECT_TRUE(Message().empty());
  EXPECT_FALSE(text.empty());
}

TEST(SystemError, WordsCommonReasonsInBothLanguagesAndKeepsTheNumberOfOthers) {
  const Message missing = SystemError(ENOENT);
  EXPECT_EQ(missing.En, "no such file or folder");
  EXPECT_EQ(missing.Ru, "нет такого файла или папки");
  // What the file layer meets is worded in Russian without the C library's English.
  for (const int number : {EACCES, ENOSPC, EROFS, EXDEV, EINTR, EINVAL, EOPNOTSUPP}) {
    const Message reason = SystemError(number);
    EXPECT_EQ(reason.Ru.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
              std::string::npos)
        << reason.Ru;
    EXPECT_FALSE(reason.En.empty());
  }
  // EPROTO stands for errors without wording of their own: the English text then carries the
  // number in brackets, "(71)" on Linux, so the cause can still be looked up.
  const Message other = SystemError(EPROTO);
  EXPECT_NE(other.En.find("(" + std::to_string(EPROTO) + ")"), std::string::npos);
  EXPECT_NE(other.Ru.find("системная ошибка"), std::string::npos);
}
