// The files a run names, compared as the files themselves: a link, `./x`,
// `dir/../x` and x in one folder under two names are `x`; and the numbered
// files a run would come to, looked for among the files already there.
#include "lab/path_clash.h"

#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <iterator>

#include "lab/png_writer.h"
#include "lab/save_series.h"
#include "platform/files.h"

namespace {

// Finds two flags of one run that lead to the same file. Each path given is resolved to an
// identity once, the named files are compared in pairs, and then each numbered directory is held
// against each named file. The first clash found ends the check, so message reports one at most.
struct NamedFile {
  const char* flag;
  const std::string* path;
  FileIdentity identity;
};

struct NumberedFiles {
  const char* flag;
  const std::string* dir;
  bool (*takes)(const std::string& name);  // whether a numbered file may have this name
  FileIdentity identity;
};

// The result is always false, so that a caller can fill message and fail in one return.
bool Clash(const char* flag, const std::string& path, const std::string& what, std::string& message) {
  message = std::string(flag) + ": " + path + " " + what;
  return false;
}

// A named file that the numbered files may come to replace.
bool InSeries(const NamedFile& file, const NumberedFiles& series) {
  std::string name;
  return SameFile(IdentifyFolderOf(*file.path, name), series.identity) && series.takes(name);
}

// One series of the run: where, every how many ticks, and the tick a name
// stands for (the frames count in steps of `every`, the worlds in ticks).
struct Series {
  const char* flag;
  const std::string& dir;
  long long every;
  bool (*number)(const std::string& name, std::uint64_t& number);
  bool frames;
};

// Whether the run from tick `start` to `end` writes a file of this name.
bool Writes(const Series& s, const std::string& name, std::uint64_t start, std::uint64_t end) {
  std::uint64_t number = 0;
  if (!s.number(name, number)) return false;
  const auto every = static_cast<std::uint64_t>(s.every);
  if (s.frames) return number <= end / every && number * every >= start;
  return number >= start && number <= end && number % every == 0;
}

// False, naming the first the run would come to, when the directory holds
// names the series would write; a directory that cannot be listed is left to
// the writes, which make only new files in any case.
bool FindsNothingTaken(const Series& s, std::uint64_t start, std::uint64_t end, std::string& message) {
  DIR* dir = opendir(s.dir.c_str());
  if (dir == nullptr) return true;
  std::string taken;
  std::uint64_t first = 0;
  while (const dirent* e = readdir(dir)) {
    std::uint64_t number = 0;
    if (Writes(s, e->d_name, start, end) && s.number(e->d_name, number) && (taken.empty() || number < first)) {
      taken = e->d_name;
      first = number;
    }
  }
  closedir(dir);
  if (taken.empty()) return true;
  message = std::string(s.flag) + ": " + (std::filesystem::path(s.dir) / taken).string() +
            " exists already, and numbered files never replace one: move it away or give another directory";
  return false;
}

}  // namespace

bool CheckNoPathClash(const LabOptions& options, std::string& message) {
  const NamedFile given[] = {{"--load", &options.loadPath, {}},
                             {"--csv", &options.csvPath, {}},
                             {"--lineage", &options.lineagePath, {}},
                             {"--png", &options.pngPath, {}},
                             {"--save", &options.savePath, {}}};
  NamedFile named[std::size(given)];
  int namedCount = 0;
  for (const NamedFile& file : given)
    if (!file.path->empty()) named[namedCount++] = {file.flag, file.path, IdentifyFile(*file.path)};
  NumberedFiles series[2];
  int seriesCount = 0;
  if (options.pngEvery > 0)
    series[seriesCount++] = {"--png-every", &options.pngDir, IsFrameName, IdentifyFile(options.pngDir)};
  if (options.saveEvery > 0)
    series[seriesCount++] = {"--save-every", &options.saveDir, IsSeriesName, IdentifyFile(options.saveDir)};

  for (int i = 0; i < namedCount; ++i)
    for (int j = 0; j < i; ++j)
      if (SameFile(named[i].identity, named[j].identity))
        return Clash(named[i].flag, *named[i].path,
                     "is the same file as " + std::string(named[j].flag) + " " + *named[j].path, message);
  for (int s = 0; s < seriesCount; ++s) {
    for (int i = 0; i < namedCount; ++i) {
      if (SameFile(series[s].identity, named[i].identity))
        return Clash(series[s].flag, *series[s].dir,
                     "is the same file as " + std::string(named[i].flag) + " " + *named[i].path, message);
      if (InSeries(named[i], series[s]))
        return Clash(named[i].flag, *named[i].path,
                     "may be overwritten by " + std::string(series[s].flag) + " " + *series[s].dir, message);
    }
  }
  return true;
}

bool CheckNumberedFilesAreNew(const LabOptions& options, std::uint64_t start, std::string& message) {
  const std::uint64_t end = start + static_cast<std::uint64_t>(options.ticks);
  const Series frames{"--png-every", options.pngDir, options.pngEvery, FrameIndex, true};
  const Series worlds{"--save-every", options.saveDir, options.saveEvery, SeriesTick, false};
  return (options.pngEvery == 0 || FindsNothingTaken(frames, start, end, message)) &&
         (options.saveEvery == 0 || FindsNothingTaken(worlds, start, end, message));
}
