/*
 * Exercises the file layer on real temporary folders, then the text conversion, byte reader, BMP
 * codec and replacing move built around it. Writes go to a temporary file beside the target and
 * reach the final name on Commit or through PlaceFiles, so the tests check both the content and
 * the folder listing, where a leftover temporary would show up. Failures are provoked with missing
 * folders, existing names, links, FIFOs and cut-off data, and are checked through the returned
 * value and often the Message.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/ByteStream.h"
#include "platform/Cp1251.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/Picture8.h"

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("a.bin");
  ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>{1, 2, 3}));
  ASSERT_TRUE(WriteFileAtomic(path, std::string("xy")));
  EXPECT_EQ(*ReadWholeFile(path), (std::vector<uint8_t>{'x', 'y'}));
  // One entry means that neither write left its temporary behind and that the second replaced the
  // first instead of adding a file.
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 1u);
}

TEST(Files, FailedWriteNamesTheFileAndKeepsNothing) {
  TempDir dir;
  Message error;
  EXPECT_FALSE(WriteFileAtomic(dir.File("missing/x.bin"), std::string("x"), &error));
  // The message names the path the caller asked for, not the temporary that could not be created.
  EXPECT_EQ(error.En, dir.File("missing/x.bin") + ": no such file or folder");
  EXPECT_EQ(error.Ru, dir.File("missing/x.bin") + ": нет такого файла или папки");
  EXPECT_FALSE(ReadWholeFile(dir.File("missing/x.bin")).has_value());
}

TEST(Files, AWriterNeverWritesThroughALinkPlantedAtItsTemporaryName) {
  TempDir dir;
  const std::string path = dir.File("map.wrl");
  const std::string victim = dir.File("victim.txt");
  ASSERT_TRUE(WriteFileAtomic(victim, std::string("keep")));
  std::string first;
  {
    // Temporary names end in the process number, a dash and a counter. The probe is never
    // committed, so its own file is gone when the block ends, and only its number is kept.
    AtomicFileWriter probe(path);  // shows the numbering the next writers follow
    for (const std::string& name : ListFiles(dir.Path(), "map.wrl.tmp*")) first = name;
  }
  ASSERT_FALSE(first.empty());
  const size_t dash = first.rfind('-');
  const int next = std::stoi(first.substr(dash + 1)) + 1;
  // If the probe got number 5, links are planted at 6 to 9, so the next writer meets one at its
  // first choice of name. Following it would put "new" into victim.txt.
  for (int i = next; i < next + 4; ++i)
    ASSERT_EQ(symlink(victim.c_str(), dir.File(first.substr(0, dash + 1) + std::to_string(i)).c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(path, std::string("new")));
  EXPECT_EQ(*ReadWholeFile(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(*ReadWholeFile(path), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST(Files, PieceWriterReplacesOnlyOnCommit) {
  TempDir dir;
  const std::string path = dir.File("map.wrl");
  ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
  const uint8_t first[] = {1, 2}, second[] = {3};
  {
    // Destroying a writer without Commit must discard its pieces, so an early return in a caller
    // cannot damage the existing file.
    AtomicFileWriter abandoned(path);
    abandoned.Write(first, sizeof first);
  }  // no Commit: the old file stays, and no temporary is left beside it
  EXPECT_EQ(*ReadWholeFile(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 1u);
  AtomicFileWriter out(path);
  out.Write(first, sizeof first);
  out.Write(second, sizeof second);
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(*ReadWholeFile(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 1u);

  Message error;
  // The folder is missing, but neither the constructor nor Write reports it. The failure comes out
  // at Commit, so callers need to check the result there.
  AtomicFileWriter nowhere(dir.File("missing/x.wrl"));
  nowhere.Write(first, sizeof first);
  EXPECT_FALSE(nowhere.Commit(&error));
  EXPECT_NE(error.En.find("missing/x.wrl"), std::string::npos) << error.En;
}

// A set of files takes all its names or none, never replacing what exists; the writers stay
// ready for other names, and nothing is left behind at the end.
TEST(Files, PlacingASetTakesEveryNameOrNone) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("aPreview.png"), std::string("mine")));
  {
    AtomicFileWriter map(dir.File("a.wrl")), preview(dir.File("aPreview.png"));
    const uint8_t bytes[] = {1, 2, 3};
    map.Write(bytes, 3);
    preview.Write(bytes, 2);
    // Finish completes the temporaries without giving them their final names; PlaceFiles does that
    // for the set.
    ASSERT_TRUE(map.Finish() && preview.Finish());
    bool taken = false;
    Message error;
    // a.wrl is free but aPreview.png exists, so the set is refused as a whole. The flag tells a
    // taken name apart from other failures, which lets a caller try another name.
    EXPECT_FALSE(PlaceFiles({{&map, dir.File("a.wrl")}, {&preview, dir.File("aPreview.png")}}, ExistingFile::Refuse,
                            &taken, &error));
    EXPECT_TRUE(taken);
    EXPECT_EQ(error.En, dir.File("aPreview.png") + " already exists");
    EXPECT_EQ(error.Ru, dir.File("aPreview.png") + " уже существует");
    EXPECT_FALSE(FileExists(dir.File("a.wrl")));  // taken back
    // Still the four bytes of "mine", not the two written to the preview.
    EXPECT_EQ(FileSize(dir.File("aPreview.png")), 4u);
    // The same finished writers are placed again without writing their bytes anew. The flag is
    // still true from the first call, so the false below shows that PlaceFiles resets it.
    EXPECT_TRUE(PlaceFiles({{&map, dir.File("b.wrl")}, {&preview, dir.File("bPreview.png")}}, ExistingFile::Refuse,
                           &taken, &error));
    EXPECT_FALSE(taken);
  }
  EXPECT_EQ(FileSize(dir.File("b.wrl")), 3u);
  EXPECT_EQ(FileSize(dir.File("bPreview.png")), 2u);
  // Counted after the writers are destroyed: the user's aPreview.png and the two files of the
  // second set.
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 3u);
}

// Only the temporary files of processes that are gone are removed.
TEST(Files, StaleTemporariesOfEndedProcessesAreRemoved) {
  TempDir dir;
  // Names that must survive differ from a stale one in a single respect each: the process is
  // running, there is no process number, nothing stands before ".tmp", or the counter after the
  // dash is missing. Just b.wrl.tmp4194303-7 meets every condition.
  const std::string own = "a.wrl.tmp" + std::to_string(getpid()) + "-0";
  for (const std::string& name : {own, std::string("b.wrl.tmp4194303-7"), std::string("notes.tmp-x"),
                                  std::string(".tmp4194303-1"), std::string("c.tmp4194303-")})
    ASSERT_TRUE(WriteFileAtomic(dir.File(name), std::string("x")));
  // Signal 0 sends nothing and just asks whether the process exists. If one had this number, the
  // test would stop here instead of blaming the cleanup.
  ASSERT_NE(kill(4194303, 0), 0);  // no such process
  RemoveStaleTemporaries(dir.Path());
  EXPECT_EQ(ListFiles(dir.Path(), "*"),
            (std::vector<std::string>{".tmp4194303-1", own, "c.tmp4194303-", "notes.tmp-x"}));
}

TEST(Files, ReadingChecksTheLengthAndTheKindOfFileFirst) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("ten"), std::string("0123456789")));
  // Opening a FIFO for reading normally blocks until someone opens it for writing, so a reader
  // that does not guard against this would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  MakeDirectories(dir.File("folder"));
  struct Case {
    const char* file;
    uint64_t limit;
    const char* problem;  // empty: read
    const char* russian;
  };
  // The limit is inclusive: ten bytes pass at 10 and are refused at 9. The limit of 1 is there for
  // the singular "1 byte" and its Russian form.
  const Case cases[] = {
      {"ten", 10, "", ""},
      {"ten", 9, "the file is 10 bytes, more than the largest of its kind (9 bytes)",
       "в файле 10 байт, а файлы этого вида бывают не больше 9 байт"},
      {"ten", 1, "the file is 10 bytes, more than the largest of its kind (1 byte)",
       "в файле 10 байт, а файлы этого вида бывают не больше 1 байта"},
      {"missing", 100, "no such file", "нет такого файла"},
      {"fifo", 100, "not a file", "это не файл"},  // without waiting for a writer
      {"folder", 100, "not a file", "это не файл"},
  };
  for (const Case& c : cases) {
    Message problem;
    const auto bytes = ReadWholeFile(dir.File(c.file), c.limit, &problem);
    EXPECT_EQ(bytes.has_value(), *c.problem == 0) << c.file << " " << c.limit;
    EXPECT_EQ(problem.En, c.problem) << c.file << " " << c.limit;
    EXPECT_EQ(problem.Ru, c.russian) << c.file << " " << c.limit;
  }
  EXPECT_EQ(ReadFileStart(dir.File("ten"), 4), (std::vector<uint8_t>{'0', '1', '2', '3'}));
  // Asking for more than the file holds gives what there is: 40 requested, 10 returned.
  EXPECT_EQ(ReadFileStart(dir.File("ten"), 40).size(), 10u);
  EXPECT_TRUE(ReadFileStart(dir.File("fifo"), 4).empty());
}

TEST(Files, LongTextInMessagesKeepsItsStartAndEnd) {
  EXPECT_EQ(ShortForMessage("/games/max/maps/"), "/games/max/maps/");
  // 1015 bytes in all: 7 at the start, 1000 in the middle and 8 at the end, of which the two ends
  // must survive.
  const std::string path = "/start/" + std::string(1000, 'a') + "/end.map";
  const std::string shortened = ShortForMessage(path);
  EXPECT_LT(shortened.size(), 200u);
  EXPECT_EQ(shortened.rfind("/start/", 0), 0u);
  EXPECT_EQ(shortened.substr(shortened.size() - 8), "/end.map");
  EXPECT_NE(shortened.find(" … "), std::string::npos);
  // Cut between characters: two-byte Cyrillic letters stay whole.
  const std::string cyrillic = ShortForMessage(std::string(500, 'x') + "Карты" + std::string(3, 'y') + [] {
    std::string letters;
    for (int i = 0; i < 200; ++i) letters += "ж";
    return letters;
  }());
  // The mark is five bytes long: two blanks and a three-byte ellipsis in UTF-8.
  const std::string tail = cyrillic.substr(cyrillic.find(" … ") + 5);
  EXPECT_EQ(tail.size() % 2, 0u);
  EXPECT_EQ(tail.substr(0, 2), "ж");
}

TEST(Files, MasksMatchCaseInsensitively) {
  EXPECT_TRUE(MatchesMask("Coast.RES", "*.res"));
  EXPECT_TRUE(MatchesMask("a.wrl", "?.wrl"));
  EXPECT_FALSE(MatchesMask("a.wrl.bak", "*.wrl"));
  EXPECT_TRUE(MatchesMask("", "*"));
  TempDir dir;
  WriteFileAtomic(dir.File("B.RES"), std::string("x"));
  WriteFileAtomic(dir.File("a.res"), std::string("x"));
  WriteFileAtomic(dir.File("c.txt"), std::string("x"));
  // The list comes sorted by byte value, so capital "B" stands before small "a".
  EXPECT_EQ(ListFiles(dir.Path(), "*.res"), (std::vector<std::string>{"B.RES", "a.res"}));
  EXPECT_TRUE(ListFiles(dir.File("nowhere"), "*").empty());
}

TEST(Files, PathsAndCaseInsensitiveResolution) {
  EXPECT_EQ(WithTrailingSeparator("MaxMaps\\"), "MaxMaps/");
  EXPECT_EQ(WithTrailingSeparator("a"), "a/");
  EXPECT_EQ(FolderOf("/x/y/z.res"), "/x/y/");
  EXPECT_EQ(FolderOf("z.res"), "");
  EXPECT_EQ(FileNameOf("/x/y/z.res"), "z.res");
  TempDir dir;
  WriteFileAtomic(dir.File("Terrain.INI"), std::string("x"));
  EXPECT_EQ(ResolveCaseInsensitive(dir.File("terrain.ini")), dir.File("Terrain.INI"));
  // With no match in any case, the path comes back as given, so it can still name a file to be
  // created.
  EXPECT_EQ(ResolveCaseInsensitive(dir.File("other.ini")), dir.File("other.ini"));
}

TEST(Files, FileNameProblemRefusesWhatLeavesTheFolder) {
  for (const char* plain : {"7", "forest", "forest.res", "a..b", "-1", "Лес"}) EXPECT_EQ(FileNameProblem(plain), "") << plain;
  // Backslashes are refused like slashes, although Linux allows them in names. Each message quotes
  // the refused name, even an empty one.
  for (const char* refused : {"", ".", "..", "../7", "a/b", "..\\x", "/etc/x", "sub\\7"}) {
    const std::string problem = FileNameProblem(refused);
    EXPECT_NE(problem.find(std::string("\"") + refused + "\""), std::string::npos) << refused << ": " << problem;
  }
  // The explicit length keeps the zero byte inside the string; the literal alone would end at "a"
  // and pass as a good name.
  EXPECT_NE(FileNameProblem(std::string("a\0b", 3)), "");
  EXPECT_EQ(FileNameProblem("a/b", UiLanguage::Russian).find("\"a/b\" не имя файла"), 0u);
}

TEST(Cp1251, RoundTripsRussianText) {
  const std::string utf8 = "Базы не созданы";
  const std::string cp = Utf8ToCp1251(utf8);
  EXPECT_EQ(cp.size(), 15u);
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xC1);
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
  // A four-byte emoji has no place in the code page and becomes one "?", not four. The literal is
  // split because "\x80b" would be read as a single hex escape.
  EXPECT_EQ(Utf8ToCp1251("a\xF0\x9F\x98\x80" "b"), "a?b");
}

TEST(ByteReader, StopsAtTheEndInsteadOfReadingPastIt) {
  // I32 takes the first four bytes, low byte first. "ab" then has no closing zero, so ZString
  // gives an empty string and sets the failure flag instead of returning a partial text.
  const std::vector<uint8_t> bytes{1, 0, 0, 0, 'a', 'b'};
  ByteReader r(bytes);
  EXPECT_EQ(r.I32(), 1);
  EXPECT_EQ(r.ZString(), "");
  EXPECT_TRUE(r.Failed());
  ByteReader r2(bytes);
  // One byte is left, and U16 needs two: the result is 0 and the reader is marked as failed.
  r2.Skip(5);
  EXPECT_EQ(r2.U16(), 0);
  EXPECT_TRUE(r2.Failed());
}

TEST(Bmp8, EncodesTheStandardLayoutAndDecodesItBack) {
  Picture8 picture(3, 2);
  picture.At(0, 0) = 7;
  picture.At(2, 1) = 9;
  picture.Colours[7] = PaletteEntry{1, 2, 3, 0};
  const auto bytes = EncodeBmp8(picture);
  // Headers of 14 and 40 bytes and 256 colours of 4 bytes make 1078. Each row of 3 pixels is
  // padded to 4 bytes, and there are two rows.
  ASSERT_EQ(bytes.size(), 1078u + 4 * 2);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[10], 0x36);  // data offset 1078 = 0x436
  EXPECT_EQ(bytes[11], 0x04);
  EXPECT_EQ(bytes[1078 + 2], 9);  // bottom row stored first
  EXPECT_EQ(bytes[1078 + 4], 7);
  const auto back = DecodeBmp8(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Pixels, picture.Pixels);
  EXPECT_EQ(back->Colours[7], picture.Colours[7]);
}

TEST(Bmp8, RejectsTruncatedAndCompressedFiles) {
  Picture8 picture(64, 64);
  auto bytes = EncodeBmp8(picture);
  Message error;
  auto truncated = bytes;
  // The full file has 1078 + 64 * 64 = 5174 bytes. Cutting at 2000 leaves the headers and palette
  // whole, so it is the pixel check that must fail.
  truncated.resize(2000);
  EXPECT_FALSE(DecodeBmp8(truncated, &error).has_value());
  EXPECT_EQ(error.En, "BMP pixel data runs past the end");
  EXPECT_EQ(error.Ru, "точки BMP выходят за конец файла");
  auto compressed = bytes;
  // Byte 30 is the low byte of the compression field in the BMP header; 1 means run-length coding.
  compressed[30] = 1;
  EXPECT_FALSE(DecodeBmp8(compressed, &error).has_value());
  EXPECT_FALSE(DecodeBmp8(std::vector<uint8_t>{'B', 'M'}, &error).has_value());
}

TEST(FileMoves, ReplacingAsksAndPutsTheOldFileAside) {
  TempDir dir;
  RecordingHost host;
  WriteFileAtomic(dir.File("new.txt"), std::string("new"));
  WriteFileAtomic(dir.File("old.txt"), std::string("old"));
  host.ReplaceAnswer = false;
  EXPECT_EQ(MoveReplacing(dir.File("new.txt"), dir.File("old.txt"), host), MoveResult::Declined);
  EXPECT_TRUE(FileExists(dir.File("new.txt")));
  host.ReplaceAnswer = true;
  EXPECT_EQ(MoveReplacing(dir.File("new.txt"), dir.File("old.txt"), host), MoveResult::Moved);
  EXPECT_FALSE(FileExists(dir.File("new.txt")));
  EXPECT_EQ(*ReadWholeFile(dir.File("old.txt")), (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(*ReadWholeFile(dir.File("old.txt.trash")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // Two entries after one refusal and one agreement: the question is recorded whatever the answer
  // was.
  EXPECT_EQ(host.Replaced.size(), 2u);
  EXPECT_EQ(MoveReplacing(dir.File("gone.txt"), dir.File("x.txt"), host), MoveResult::Failed);
}
