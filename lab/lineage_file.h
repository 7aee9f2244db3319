// The --lineage file of a lab run: every birth, gene change and death of the
// run's bugs as a CSV row, in the order they happened, gathered into blocks
// of whole rows and each block appended in one write, as the --csv rows are.
#pragma once

#include <cstddef>
#include <string>

#include "lab/row_file.h"
#include "population/lineage_record.h"

// Its first line.
const char* LineageHeader();
// Room for the longest row: six numbers of twenty characters, six genes and the rest.
constexpr std::size_t kLineageRowCapacity = 256;
// The row of one entry of the log, with its newline, into row; its length
// (0 for a kStart, which has no row: its births say where the lineage starts).
std::size_t FormatLineageRow(const LineageEvent& e, char* row);

class LineageFile {
 public:
  // Creates path or empties it and writes the header; false with a message naming it.
  bool Open(const std::string& path, std::string& message);
  // The rows of these entries (the record's log of a tick, LineageLog()).
  bool Append(const LineageEvent* events, int count, std::string& message);
  // The rows still gathered are written, then the file closed.
  bool Close(std::string& message);
  bool IsOpen() const { return rows_.IsOpen(); }

 private:
  bool Flush(std::string& message);

  RowFile rows_;
  char block_[64 * 1024];
  std::size_t used_ = 0;
};
