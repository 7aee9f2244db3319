// The files a run names, compared as the files themselves: a link, `./x` and
// `dir/../x` are `x`.
#include "lab/path_clash.h"

#include <filesystem>
#include <iterator>

#include "lab/png_writer.h"
#include "lab/save_series.h"
#include "platform/files.h"

namespace {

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

bool Clash(const char* flag, const std::string& path, const std::string& what, std::string& message) {
  message = std::string(flag) + ": " + path + " " + what;
  return false;
}

// A named file that the numbered files may come to replace.
bool InSeries(const NamedFile& file, const NumberedFiles& series) {
  const std::filesystem::path where(file.identity.where);
  return where.parent_path() == series.identity.where && series.takes(where.filename().string());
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
