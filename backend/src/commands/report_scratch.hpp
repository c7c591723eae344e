#pragma once
// The workbook writer's temporary files (each worksheet's rows, each part
// before it is packed). The writer writes, reads back and rewinds them
// without looking at what the system answers, so the program makes them itself: the writer takes every
// temporary file through `lxw_tmpfile`, which the program defines and which
// hands out, while an export runs on the thread, a file of that export's
// scratch. Every write, read and seek of such a file is checked; the first
// failure is kept and every later one of the export refused, so no part is
// packed with a piece missing from its middle or its end. The files have no name once made, and
// whatever the writer leaves open is closed when the scratch ends.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/app_error.hpp"

namespace tarvane {

class WriterScratch {
 public:
  // The calling thread's scratch until it ends; exports do not nest.
  WriterScratch();
  ~WriterScratch();
  WriterScratch(const WriterScratch&) = delete;
  WriterScratch& operator=(const WriterScratch&) = delete;

  // A new file in `directory`, or null (the failure kept) when none can be
  // made.
  std::FILE* open(const char* directory);

  // `reportWriteFailed` with the system's text of the first failure of a
  // file's making, writing, reading, seeking or closing.
  Status status() const;

  // The files made so far: none after a workbook was packed means the
  // writer made its files elsewhere, unchecked.
  std::size_t made() const { return files_.size(); }

 private:
  struct File;
  void keep_failure(int error_number);

  std::vector<std::unique_ptr<File>> files_;
  int first_failure_ = 0;
};

}  // namespace tarvane
