// Libraries opened at run time: a missing library or function is a message naming it.
#include <gtest/gtest.h>

#include "platform/FontLibraries.h"
#include "platform/SharedLibrary.h"

TEST(SharedLibrary, AMissingLibraryOrFunctionIsAMessageNamingIt) {
  Message error;
  SharedLibrary missing;
  EXPECT_FALSE(missing.Open("libshoreline-no-such-library.so.9", "shoreline-no-such-package", &error));
  // Message carries the text in Russian and in English, and both must name the library and the
  // package.
  for (const std::string& text : {error.Ru, error.En}) {
    EXPECT_NE(text.find("libshoreline-no-such-library.so.9"), std::string::npos) << text;
    EXPECT_NE(text.find("shoreline-no-such-package"), std::string::npos) << text;
  }
  size_t (*length)(const char*) = nullptr;
  // Nothing was opened, so even a function that surely exists is refused and the pointer stays
  // null.
  EXPECT_FALSE(missing.Find("strlen", length, &error));
  EXPECT_EQ(length, nullptr);

  SharedLibrary c;
  // ASSERT, because the lookups below mean nothing without an open library.
  ASSERT_TRUE(c.Open("libc.so.6", "libc6", &error)) << error.En;
  void (*none)() = nullptr;
  EXPECT_FALSE(c.Find("shoreline_no_such_function", none, &error));
  for (const std::string& text : {error.Ru, error.En})
    EXPECT_NE(text.find("shoreline_no_such_function"), std::string::npos) << text;
  // The failed lookup before it must leave the library usable.
  ASSERT_TRUE(c.Find("strlen", length, &error)) << error.En;
  EXPECT_EQ(length("four"), 4u);
}

TEST(FontLibraries, LoadOnceWithEveryFunction) {
  Message error;
  const FontLibraries* fonts = LoadFontLibraries(&error);
  ASSERT_NE(fonts, nullptr) << error.En;
  // The same pointer comes back, so the second call reuses the first load; it also passes no place
  // for an error.
  EXPECT_EQ(LoadFontLibraries(nullptr), fonts);
  EXPECT_NE(fonts->FcFontMatch, nullptr);
  EXPECT_NE(fonts->FT_Load_Char, nullptr);
}
