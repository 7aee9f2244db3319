// Record film: the world's page, 25 frames a second of the window's time, as
// a film. Through ffmpeg when one is installed (an MP4 whose every emulated
// pixel is a sharp block of 2x2 or more, shown at 4:3), else as numbered PNG
// frames in a new folder, new files all, and the ffmpeg line that makes the
// film of them. A film cut short (the program killed) still plays up to its
// last second.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "control/panel_parts.h"
#include "feed/panel_feed.h"
#include "platform/files.h"
#include "platform/page_png.h"
#include "platform/video.h"

extern char** environ;

namespace panel_parts {
namespace {

constexpr int kFilmRate = 25;
// After a stall (a machine put to sleep), frames are owed only for so long.
constexpr long long kMostOwed = 10 * kFilmRate;

struct Film {
  bool recording = false;
  std::string path;  // the film's file, or the folder of its frames
  pid_t ffmpeg = -1;
  int pipe = -1;     // ffmpeg's standard input
  std::int64_t startMs = 0;
  long long frames = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // a frame for ffmpeg
  std::uint32_t colours[256] = {};
  // The world of the last frame: a frame that repeats it (a held world) is a link to it.
  std::uint32_t world = 0;
  std::int64_t tick = -1;
  std::string lastFrame;
};
Film film;

// A path as a shell reads it back: quoted when it holds anything but the plainest characters.
std::string Quoted(const std::string& path) {
  if (path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-+,=:@%") ==
      std::string::npos)
    return path;
  std::string quoted = "'";
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// An even factor, so that every emulated pixel is a block of whole pixels that
// the film's halved colour planes keep sharp, and the film some 700 rows tall.
int Scale(int height) { return std::max(2, 2 * ((700 + 2 * height - 1) / (2 * height))); }

// ffmpeg's filter: the pixels enlarged as blocks, and shown at the window's 4:3.
std::string Filter(int width, int height) {
  const int f = Scale(height), common = std::gcd(4 * height, 3 * width);
  return "scale=iw*" + std::to_string(f) + ":ih*" + std::to_string(f) + ":flags=neighbor,setsar=" +
         std::to_string(4 * height / common) + "/" + std::to_string(3 * width / common);
}

std::string FfmpegOnPath() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string candidate = (end > at ? dirs.substr(at, end - at) : std::string(".")) + "/ffmpeg";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return "";
}

// The world's name for its film, "vantrel-seed3-tick4000", with -2, -3, ...
// until nothing is there under it with that ending.
std::string FreeName(const std::string& stem, const char* ending) {
  std::string name = stem + ending;
  struct stat st {};
  for (int n = 2; n < 1000 && lstat(name.c_str(), &st) == 0; ++n) name = stem + "-" + std::to_string(n) + ending;
  return WholePath(name);
}

std::string Stem() {
  const FeedReadout& r = Feed().readout;
  return "vantrel-seed" + std::to_string(r.seed) + "-tick" + std::to_string(r.tick);
}

void Say(const std::string& terminal, const std::string& panel, bool failed) {
  std::printf("%s\n", terminal.c_str());
  std::fflush(stdout);
  FeedSay(panel, failed);
}

bool StartFfmpeg(const std::string& program, std::string& message) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    message = std::string("no pipe to ffmpeg: ") + std::strerror(errno);
    return false;
  }
  const std::string size = std::to_string(film.width) + "x" + std::to_string(film.height);
  const std::string rate = std::to_string(kFilmRate), filter = Filter(film.width, film.height);
  std::vector<std::string> args = {program, "-hide_banner", "-loglevel", "error", "-nostats", "-f", "rawvideo",
                                   "-pix_fmt", "rgb24", "-video_size", size, "-framerate", rate, "-i", "-",
                                   "-vf", filter, "-c:v", "libx264", "-preset", "veryfast", "-crf", "18",
                                   "-pix_fmt", "yuv420p", "-movflags", "+frag_keyframe+empty_moov", "-n", film.path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  const int failed = posix_spawn(&film.ffmpeg, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (failed != 0) {
    close(ends[1]);
    message = program + ": " + std::strerror(failed);
    return false;
  }
  film.pipe = ends[1];
  return true;
}

// All of a frame into the pipe; false once ffmpeg has gone. The signal a
// closed pipe raises is held and taken back, so that the program lives on.
bool WriteAll(const std::uint8_t* data, std::size_t size) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  int error = 0;
  while (size > 0) {
    const ssize_t n = write(film.pipe, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  if (error == EPIPE) {
    const timespec now{};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return error == 0;
}

bool PipeFrame(std::string& message) {
  const std::uint8_t* page = PagePixels(0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(film.width) * film.height; ++i) {
    const std::uint32_t rgb = film.colours[page[i]];
    film.rgb[3 * i] = static_cast<std::uint8_t>(rgb >> 16);
    film.rgb[3 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    film.rgb[3 * i + 2] = static_cast<std::uint8_t>(rgb);
  }
  if (WriteAll(film.rgb.data(), film.rgb.size())) return true;
  message = "ffmpeg stopped taking frames";
  return false;
}

// The next numbered frame, a new file; a frame of the same tick as the one
// before is a link to it.
bool PngFrame(std::string& message) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06lld.png", film.frames);
  const std::string path = film.path + name;
  const FeedReadout& r = Feed().readout;
  const bool same = r.worldSerial == film.world && r.tick == film.tick && !film.lastFrame.empty();
  if (!(same && link(film.lastFrame.c_str(), path.c_str()) == 0) && !WriteNewPagePng(path, 0, message)) return false;
  film.world = r.worldSerial;
  film.tick = r.tick;
  film.lastFrame = path;
  return true;
}

std::string FfmpegLine() {
  return "ffmpeg -framerate " + std::to_string(kFilmRate) + " -i " + Quoted(film.path + "/frame-%06d.png") + " -vf " +
         Filter(film.width, film.height) + " -c:v libx264 -pix_fmt yuv420p " + Quoted(film.path + ".mp4");
}

void Start() {
  RefreshFeed();
  film = Film{};
  film.width = GetMaxX() + 1;
  film.height = GetMaxY() + 1;
  for (int c = 0; c <= GetMaxColor() && c < 256; ++c) film.colours[c] = PaletteColour(static_cast<std::int16_t>(c));
  std::string message;
  const std::string ffmpeg = FfmpegOnPath();
  if (!ffmpeg.empty()) {
    film.path = FreeName(Stem(), ".mp4");
    film.rgb.resize(static_cast<std::size_t>(film.width) * film.height * 3);
    if (!StartFfmpeg(ffmpeg, message)) return Say("film not started: " + message, "no film: " + message, true);
    Say("film: recording " + film.path, "recording the film " + film.path, false);
  } else {
    film.path = FreeName(Stem() + "-film", "");
    if (mkdir(film.path.c_str(), 0777) != 0) {
      message = film.path + ": cannot create: " + std::strerror(errno);
      return Say("film not started: " + message, "no film: " + message, true);
    }
    Say("film: recording frames into " + film.path + "/ (no ffmpeg found)",
        "recording the film's frames into " + film.path + "/ (no ffmpeg found)", false);
  }
  film.recording = true;
  film.startMs = FeedClockMilliseconds();
}

// Ends the film, with what came of it (or why it stopped short) said.
void Finish(const std::string& failure) {
  film.recording = false;
  const std::string seconds = std::to_string(film.frames / kFilmRate) + "." +
                              std::to_string(film.frames % kFilmRate * 10 / kFilmRate) + " s";
  const std::string frames = std::to_string(film.frames) + " frames, " + seconds;
  if (film.ffmpeg > 0) {
    close(film.pipe);
    int status = 0;
    while (waitpid(film.ffmpeg, &status, 0) < 0 && errno == EINTR) {}
    film.ffmpeg = -1;
    const bool made = failure.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (made) return Say("film written: " + film.path + " (" + frames + ")", "film " + film.path + ": " + frames, false);
    const std::string why = !failure.empty() ? failure : "ffmpeg ended with status " + std::to_string(status);
    return Say("film not written whole: " + why, "film " + film.path + " not whole: " + why, true);
  }
  const std::string made = frames + " in " + film.path + "/; make the film with: " + FfmpegLine();
  if (failure.empty()) return Say("film frames written: " + made, made, false);
  Say("film frames stopped (" + failure + "): " + made, "stopped: " + failure + "; " + made, true);
}

}  // namespace

void FilmButton() {
  if (ImGui::Button(film.recording ? "Stop film" : "Record film", ImVec2(116, 20))) {
    if (film.recording) Finish("");
    else Start();
  }
  if (!ImGui::IsItemHovered()) return;
  if (film.recording)
    ImGui::SetTooltip("Recording: %lld frames so far,\n%d a second", film.frames, kFilmRate);
  else
    ImGui::SetTooltip("The world's page as a film, %d frames\na second: through ffmpeg when it is\ninstalled, "
                      "else numbered PNG frames\nand the command that makes the film",
                      kFilmRate);
}

void FilmFrame() {
  if (!film.recording) return;
  RefreshFeed();
  long long due = (FeedClockMilliseconds() - film.startMs) * kFilmRate / 1000 + 1;
  if (due - film.frames > kMostOwed) {  // the film's clock let go of the stall
    film.startMs += (due - film.frames - kMostOwed) * 1000 / kFilmRate;
    due = film.frames + kMostOwed;
  }
  std::string message;
  while (film.frames < due) {
    if (!(film.ffmpeg > 0 ? PipeFrame(message) : PngFrame(message))) return Finish(message);
    ++film.frames;
  }
}

bool FilmFrameDue() {
  return film.recording && (FeedClockMilliseconds() - film.startMs) * kFilmRate / 1000 + 1 > film.frames;
}

void StopFilm() {
  if (film.recording) Finish("");
}

bool FilmRecording() { return film.recording; }

}  // namespace panel_parts
