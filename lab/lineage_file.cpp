// The --lineage rows: numbers written with to_chars into a block that goes
// out whole, so that a million rows take a fraction of a second.
#include "lab/lineage_file.h"

#include <charconv>
#include <cstring>

namespace {

// Builds one CSV row in place: each call writes at at_, moves it on and returns the row, so calls
// chain. Nothing checks for room or adds a terminating NUL; the caller provides
// kLineageRowCapacity bytes, and the length from End() marks the row's end.
class Row {
 public:
  explicit Row(char* at) : start_(at), at_(at) {}
  Row& Text(const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(at_, text, n);
    at_ += n;
    return *this;
  }
  template <typename Number>
  Row& Value(Number n) {
    // A 64-bit integer takes at most 20 characters, sign included, so 24 are enough and the error
    // code needs no check.
    at_ = std::to_chars(at_, at_ + 24, n).ptr;
    return *this;
  }
  Row& Comma() {
    *at_++ = ',';
    return *this;
  }
  Row& Genes(const std::int8_t genes[6]) {
    // The comma comes before each gene, so the field ahead must not have ended with its own.
    for (int g = 0; g < 6; ++g) Comma().Value(static_cast<int>(genes[g]));
    return *this;
  }
  std::size_t End() {
    *at_++ = '\n';
    return static_cast<std::size_t>(at_ - start_);
  }

 private:
  char* start_;
  char* at_;
};

const char* KindName(LineageEventKind kind) {
  switch (kind) {
    case LineageEventKind::kBirth: return "birth";
    case LineageEventKind::kChange: return "change";
    case LineageEventKind::kDeath: return "death";
    case LineageEventKind::kStart: break;
  }
  return "";
}

}  // namespace

const char* LineageHeader() { return "tick,event,number,parent,gene1,gene2,gene3,gene4,gene5,gene6,changed,delta\n"; }

// Genes are numbered 1..6 as in the other CSV files; 0 in `changed` is a created bug.
std::size_t FormatLineageRow(const LineageEvent& e, char* row) {
  if (e.kind == LineageEventKind::kStart) return 0;
  Row r(row);
  r.Value(e.tick).Comma().Text(KindName(e.kind)).Comma().Value(e.number).Comma();
  // Only a birth has a parent; other rows leave the field empty, as in "12,death,7,,".
  if (e.kind == LineageEventKind::kBirth) r.Value(e.parent);
  r.Genes(e.genes).Comma();
  // Genes are stored from 0, so gene 2 is written as 3, and -1 becomes the 0 of a created bug. A
  // death keeps both columns, empty.
  if (e.kind != LineageEventKind::kDeath) r.Value(e.gene + 1).Comma().Value(static_cast<int>(e.delta));
  else r.Comma();
  return r.End();
}

bool LineageFile::Open(const std::string& path, std::string& message) {
  used_ = 0;
  const char* header = LineageHeader();
  return rows_.Open(path, message) && rows_.Append(header, std::strlen(header), message);
}

bool LineageFile::Append(const LineageEvent* events, int count, std::string& message) {
  for (int i = 0; i < count; ++i) {
    // Each row starts with at least 256 bytes free, so the block goes out once used_ passes 65280
    // and never splits a row.
    if (sizeof block_ - used_ < kLineageRowCapacity && !Flush(message)) return false;
    used_ += FormatLineageRow(events[i], block_ + used_);
  }
  return true;
}

bool LineageFile::Flush(std::string& message) {
  const std::size_t size = used_;
  // Emptied before the write, so a block that fails is not written again by Close.
  used_ = 0;
  return size == 0 || rows_.Append(block_, size, message);
}

bool LineageFile::Close(std::string& message) {
  const bool flushed = Flush(message);
  // The file is closed even after a failed flush, whose message is kept over the one from closing.
  std::string closing;
  const bool closed = rows_.Close(closing);
  if (flushed && !closed) message = closing;
  return flushed && closed;
}
