/*
 * Gathers the clone options, checks them and words the outcome of the clone writer.
 * AddCloneOptions only registers callbacks, so the fields fill while the line is parsed;
 * CheckCloneOptions and CloneDirOf need the finished values and belong after it. AnsweringHost
 * stands in front of another host to answer questions for --yes.
 */
#include "CloneFormat.h"

#include <ostream>

#include "CommandLine.h"
#include "platform/Files.h"

// The callbacks keep references to options and its Map, so options must outlive the parse. Each
// one raises Given; the four look options raise LookGiven too, which --clone-dir leaves alone.
void AddCloneOptions(CommandLine& line, CloneCliOptions& options) {
  CloneMapOptions& m = options.Map;
  line.Group("Clone map (--format clone)");
  line.Value("--clone-dir", "DIR",
             "folder of the clone's max.ini (default: the current folder);\n"
             "its [max] keys terrain= and maps= name the folders written to",
             [&options](const std::string& v) {
               options.Dir = v;
               options.Given = true;
             });
  line.Flag("--clone-hq-graphics", "high quality map graphic (mixed tiles keep their water)",
            [&] { m.HighQualityGraphic = options.LookGiven = options.Given = true; });
  line.Flag("--clone-animate-water", "water animation",
            [&] { m.WaterAnimation = options.LookGiven = options.Given = true; });
  line.Flag("--clone-hq-animation", "14 instead of 7 animation frames",
            [&] { m.HighQualityAnimation = options.LookGiven = options.Given = true; });
  line.Value("--clone-water", "blue|light-blue|brown",
             "use only the clone's own water (not with the three above)", [&](const std::string& value) {
               const auto water = CloneWaterFromName(value);
               if (!water)
                 throw UsageError("--clone-water: \"" + value + "\" is not one of blue, light-blue, brown");
               m.WaterChoice = *water;
               options.WaterGiven = options.LookGiven = options.Given = true;
             });
  // Ends the clone group, so options the caller adds next do not fall under its heading.
  line.Group("Options");
}

void CheckCloneOptions(const CloneCliOptions& options) {
  const CloneMapOptions& m = options.Map;
  if (options.WaterGiven && (m.HighQualityGraphic || m.WaterAnimation || m.HighQualityAnimation))
    throw UsageError(
        "--clone-water uses the clone's own water and cannot be combined with --clone-hq-graphics, "
        "--clone-animate-water or --clone-hq-animation");
}

// With yes set the inner host is not asked: it gets the text as a message, and 0, the index of the
// first caption, is returned whatever defaultIndex says. Callers must therefore put the agreeing
// button first.
int AnsweringHost::Ask(const std::string& text, const std::string& buttons, int defaultIndex) {
  if (!yes_) return inner_.Ask(text, buttons, defaultIndex);
  const auto captions = SplitButtons(buttons);
  inner_.ShowMessage(text + "\n(--yes: \"" + (captions.empty() ? std::string() : captions.front()) + "\")");
  return 0;
}

bool AnsweringHost::ConfirmReplace(const std::string& path) {
  return yes_ || inner_.ConfirmReplace(path);
}

std::string CloneDirOf(const CloneCliOptions& options, const std::string& programDir) {
  const std::string dir = WithTrailingSeparator(options.Dir.empty() ? programDir : options.Dir);
  if (!DirectoryExists(dir)) throw RejectedError("--clone-dir: \"" + options.Dir + "\" is not a folder");
  // A max.ini the writer would refuse is rejected before the compilation.
  std::string terrainDir, mapsDir;
  Message problem;
  // The two folders are read just for this check and dropped on return.
  if (!ReadCloneFolders(dir, terrainDir, mapsDir, &problem)) throw RejectedError(problem.En);
  return dir;
}

// Written gives an empty text. The switch has no default, so a compiler can warn when a new result
// is left out; the last return covers values outside the enum.
std::string CloneNotWrittenReason(const CloneMapReport& report) {
  switch (report.Result) {
    case CloneMapResult::Written:
      return {};
    case CloneMapResult::NoTileset:
      return "no tileset to paint with; nothing was written";
    case CloneMapResult::Declined:
      return "the size question was answered no; nothing was written (--yes answers yes)";
    case CloneMapResult::Refused:
      return "the clone map was refused (see the message above); nothing was written";
    case CloneMapResult::Failed:
      return "a folder or file of the clone map could not be made (see the message above); nothing was written";
    case CloneMapResult::Incomplete:
      return "the clone map is not complete: " + std::to_string(report.KeptInTmp.size()) +
             " new file(s) stay in the tmp folders (see the messages above)";
  }
  return {};
}
