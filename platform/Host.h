// What the libraries ask of a user interface. The desktop shell implements it with Qt, the
// CLI for a terminal, the tests with a recorder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The language of the texts a user interface shows.
enum class UiLanguage { English, Russian };

// A fixed text in both languages.
struct Wording {
  const char* Ru;
  const char* En;
  constexpr const char* In(UiLanguage language) const { return language == UiLanguage::Russian ? Ru : En; }
};

// A text made at run time (a file name, a number, a reason inside), in both languages, so that
// a library can report it without knowing which one its interface shows.
struct Message {
  std::string Ru;
  std::string En;
  Message() = default;
  Message(std::string ru, std::string en) : Ru(std::move(ru)), En(std::move(en)) {}
  Message(const Wording& text) : Ru(text.Ru), En(text.En) {}  // NOLINT: a fixed text is a message
  const std::string& In(UiLanguage language) const { return language == UiLanguage::Russian ? Ru : En; }
  bool empty() const { return Ru.empty() && En.empty(); }
  Message& operator+=(const Message& more) {
    Ru += more.Ru;
    En += more.En;
    return *this;
  }
  friend Message operator+(Message text, const Message& more) { return text += more; }
  // The same words in both languages: a name, a number, a path.
  static Message Verbatim(const std::string& text) { return Message(text, text); }
};

class Host {
 public:
  virtual ~Host() = default;

  // The interface's language; a terminal shows English.
  virtual UiLanguage Language() const { return UiLanguage::English; }
  // The text of a pair that the interface's language shows: every message exists in both.
  const std::string& Pick(const std::string& ru, const std::string& en) const {
    return Language() == UiLanguage::Russian ? ru : en;
  }
  std::string Pick(const Wording& text) const { return text.In(Language()); }
  const std::string& Pick(const Message& text) const { return text.In(Language()); }
  // A message box with the text of the interface's language.
  void Say(const std::string& ru, const std::string& en) { ShowMessage(Pick(ru, en)); }
  void Say(const Wording& text) { ShowMessage(text.In(Language())); }
  void Say(const Message& text) { ShowMessage(text.In(Language())); }

  // A modal message box.
  virtual void ShowMessage(const std::string& text) = 0;
  // A question whose buttons are given as one "/"-separated text; returns the index chosen.
  virtual int Ask(const std::string& text, const std::string& buttons, int defaultIndex) = 0;
  // Shows a progress caption and lets the interface process pending events (and so set STOP).
  virtual void ShowProgress(const std::string& caption) = 0;
  // The high-resolution clock used to reseed SystemRandom.
  virtual uint64_t Clock() = 0;
  // Asks whether an existing file may be replaced by a move.
  virtual bool ConfirmReplace(const std::string& path) = 0;
  // Puts a file that is about to be replaced aside (trash, or a backup); false when it failed.
  virtual bool DisposeReplaced(const std::string& path) = 0;
};

// Splits a "/"-separated button text into its captions.
#include <vector>
std::vector<std::string> SplitButtons(const std::string& buttons);
// Messages as one, a line each ("\r\n" between them, as the message boxes take them).
Message JoinLines(const std::vector<Message>& lines);
