/*
 * Turns an errno value into a two-language message. A value in the table gets its own wording in
 * both languages; any other gets the C library's text with the number added.
 */
#include "SystemError.h"

#include <cerrno>
#include <cstring>

namespace {
struct Worded {
  int number;
  Wording text;
};

// Searched from the top, and the first match wins. A new entry needs only the errno constant and
// its two texts, Russian first.
constexpr Worded common[] = {
    {ENOENT, {"нет такого файла или папки", "no such file or folder"}},
    {EACCES, {"нет прав доступа", "permission denied"}},
    {EPERM, {"действие не разрешено", "operation not permitted"}},
    {EEXIST, {"файл уже существует", "the file already exists"}},
    {ENOTDIR, {"это не папка", "not a folder"}},
    {EISDIR, {"это папка", "is a folder"}},
    {ENOSPC, {"на диске нет места", "no space left on the disk"}},
    {EDQUOT, {"превышена дисковая квота", "disk quota exceeded"}},
    {EROFS, {"файловая система только для чтения", "read-only file system"}},
    {ELOOP, {"слишком много символьных ссылок", "too many symbolic links"}},
    {ENAMETOOLONG, {"слишком длинное имя", "file name too long"}},
    {EMFILE, {"открыто слишком много файлов", "too many open files"}},
    {EIO, {"ошибка ввода-вывода", "input/output error"}},
    {EBUSY, {"файл занят", "device or resource busy"}},
    {EXDEV, {"нельзя переместить на другой диск", "cannot move to another file system"}},
    {ENOTEMPTY, {"папка не пуста", "folder not empty"}},
    {EFBIG, {"файл слишком большой", "file too large"}},
    {ENOMEM, {"не хватает памяти", "out of memory"}},
    // What an interrupted write and a file system without atomic renames give.
    {EINTR, {"прервано", "interrupted"}},
    {EINVAL, {"недопустимый аргумент", "invalid argument"}},
    {EOPNOTSUPP, {"файловая система этого не поддерживает", "operation not supported"}},
};
}  // namespace

Message SystemError(int errorNumber) {
  for (const Worded& known : common)
    if (known.number == errorNumber) return Message(known.text);
  // For example, ENODEV is 19 on Linux, so the English text ends in " (19)".
  const std::string number = " (" + std::to_string(errorNumber) + ")";
  // Copied at once, because a later strerror call may overwrite the text it returned.
  const std::string said = std::strerror(errorNumber);
  // The system's words appear in both versions; only the Russian one gets a prefix saying that
  // this is a system error.
  return Message("системная ошибка: " + said + number, said + number);
}
