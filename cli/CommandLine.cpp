/*
 * Wraps a CLI11 app so that a command can declare options with callbacks and have these called in
 * command-line order. Each declaring call registers a CLI11 option and stores its callback beside
 * it in actions_. Parse then goes in three steps: CLI11 splits the arguments, leftovers become
 * usage errors, and the callbacks run along CLI11's parse order. A callback therefore runs after
 * the whole line has been split and checked for leftovers, and options must be declared before
 * Parse. NearestName stands outside the class because unknown commands need it too.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <ostream>

#include "CliSupport.h"

// Ties a CLI11 option to its callback. The app owns the option; the pointer is borrowed and also
// serves as the key by which Parse finds the action.
struct CommandLine::Action {
  CLI::Option* option;
  std::function<void(const std::string&)> apply;
};

namespace {

// Usage first, then what the command does, its options and its examples.
class HelpLayout : public CLI::Formatter {
 public:
  explicit HelpLayout(std::string usage) : usage_(std::move(usage)) {
    column_width(27);
    label("Positionals", "Arguments");
  }
  // Both parameters are ignored: the line was fixed when the layout was built, so CLI11's own
  // usage text does not appear.
  std::string make_usage(const CLI::App*, std::string) const override { return usage_; }
  // An argument is shown by its name alone.
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_positional() ? std::string() : CLI::Formatter::make_option_opts(option);
  }
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
    return make_usage(app, name) + make_description(app) + make_positionals(app) + make_groups(app, mode) +
           "\n" + make_footer(app);
  }

 private:
  std::string usage_;
};

// Positionals have no long names and so add nothing. Names get their dashes back because they are
// compared with what was typed.
std::vector<std::string> longNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  return names;
}

std::string suggestion(const std::string& typed, const CLI::App& app) {
  // Cuts off an attached value, so that "--sed=5" is compared as "--sed" and the digits do not
  // count as edits.
  const std::string name = typed.substr(0, typed.find('='));
  const std::string nearest = NearestName(name, longNames(app));
  return nearest.empty() ? std::string("--help lists the options") : "did you mean " + nearest + "?";
}

}  // namespace

CommandLine::CommandLine(const std::string& command, const std::string& usage, const std::string& description)
    : app_(std::make_unique<CLI::App>(description, command)) {
  app_->formatter(std::make_shared<HelpLayout>("Usage: shoreline-cli " + command + " " + usage + "\n"));
  app_->set_help_flag("-h,--help", "show this help");
  // Without this CLI11 would throw on an unknown option itself, and Parse could not add its
  // suggestion.
  app_->allow_extras();
}

// Defined here because the header only declares CLI::App and Action; destroying the members needs
// the complete types.
CommandLine::~CommandLine() = default;

CommandLine& CommandLine::Group(const std::string& title) {
  group_ = title;
  return *this;
}

CommandLine& CommandLine::Value(const std::string& names, const std::string& valueName, const std::string& help,
                                std::function<void(const std::string&)> apply) {
  CLI::Option* option = app_->add_option(names, help);
  // One value per mention, but as many mentions as wanted: TakeAll keeps every value, where
  // CLI11's default policy would refuse a repeated option.
  option->type_name(valueName)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->group(group_);
  actions_.push_back({option, std::move(apply)});
  return *this;
}

CommandLine& CommandLine::Flag(const std::string& names, const std::string& help, std::function<void()> apply) {
  CLI::Option* option = app_->add_flag(names, help);
  option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->group(group_);
  // The wrapper drops the text CLI11 stores for a flag, so that flags and valued options share one
  // list of actions.
  actions_.push_back({option, [apply = std::move(apply)](const std::string&) { apply(); }});
  return *this;
}

CommandLine& CommandLine::Arguments(const std::string& name, const std::string& help,
                                    std::function<void(const std::string&)> apply) {
  CLI::Option* option = app_->add_option(name, help);
  // A minimum of 0 makes the arguments optional, and the large maximum lets one positional collect
  // all of them.
  option->type_name("")->expected(0, CLI::detail::expected_max_vector_size)->allow_extra_args()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  actions_.push_back({option, std::move(apply)});
  return *this;
}

CommandLine& CommandLine::Examples(const std::vector<std::string>& commandLines) {
  footer_ += "Examples:\n";
  for (const std::string& line : commandLines) footer_ += "  shoreline-cli " + line + "\n";
  app_->footer(footer_);
  return *this;
}

CommandLine& CommandLine::Footer(const std::string& text) {
  // New text goes above what is already there, so notes added after Examples still precede the
  // examples. The app holds its own copy, which is why it is set again after each change.
  footer_ = text + (footer_.empty() ? "" : "\n" + footer_);
  app_->footer(footer_);
  return *this;
}

std::string CommandLine::Help() const {
  return app_->help();
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::ostream& out) {
  // CLI11 takes a vector of arguments from the back, so it must be handed over in reverse.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The order of the handlers matters: the help request and the missing value are both kinds of
  // ParseError and would be swallowed by the last handler if it came first.
  try {
    app_->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << Help();
    return false;
  } catch (const CLI::ArgumentMismatch& e) {
    // "--seed: 1 required N missing": the option's name comes first.
    const std::string what = e.what();
    throw UsageError(what.substr(0, what.find(':')) + " needs a value");
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }
  bool optionsEnded = false;
  for (const std::string& extra : app_->remaining()) {
    // CLI11 keeps the end of the options among the extras; what follows it is no option.
    if (extra == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // A lone "-" has size 1 and counts as an argument, not an option; so does anything after "--".
    if (!optionsEnded && extra.size() > 1 && extra[0] == '-')
      throw UsageError("unknown option \"" + extra + "\" (" + suggestion(extra, *app_) + ")");
    throw UsageError("unexpected argument \"" + extra + "\" (--help lists the options)");
  }
  // Every value in the order given.
  std::map<const CLI::Option*, size_t> taken;
  // An option stands in the parse order once per mention, and taken counts which of its values is
  // next. For "--seed 5 --mode x --seed 7" the calls are seed "5", mode "x", seed "7", so the last
  // seed wins.
  for (const CLI::Option* option : app_->parse_order()) {
    const auto action = std::find_if(actions_.begin(), actions_.end(),
                                     [option](const Action& a) { return a.option == option; });
    if (action == actions_.end()) continue;
    const std::vector<std::string>& results = option->results();
    const size_t index = taken[option]++;
    action->apply(index < results.size() ? results[index] : std::string());
  }
  return true;
}

// Returns the candidate with the smallest edit distance (insert, delete or replace one letter), or
// an empty string when none is near enough.
std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates) {
  const auto distance = [](const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      // One row replaces the full table: diagonal keeps the value up and to the left, which row[j
      // - 1] no longer holds once overwritten.
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= b.size(); ++j) {
        const size_t up = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[b.size()];
  };
  // A typing slip, not another word: at most a third of the name, and at least two edits allowed.
  size_t bestDistance = std::max<size_t>(typed.size() / 3, 2) + 1;
  // Between two as near, a name that holds every typed letter in order is the likelier one.
  const auto holds = [&typed](const std::string& candidate) {
    size_t at = 0;
    for (const char c : candidate)
      if (at < typed.size() && typed[at] == c) ++at;
    return at == typed.size();
  };
  std::string best;
  for (const std::string& candidate : candidates) {
    const size_t d = distance(typed, candidate);
    // With "--sed" typed, "--set" and "--seed" are both one edit away; "--seed" wins because it
    // holds s, e, d in order. The check for an empty best keeps out a candidate that is exactly
    // one edit over the limit.
    if (d < bestDistance || (d == bestDistance && !best.empty() && holds(candidate) && !holds(best))) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}
