// Drives over a temporary host folder (drive X is the folder X inside it) that can fail on
// demand: the n-th file operation (open, read, write, sync, close, size, the rename that
// puts a replacing file in place) throws the chosen failure.
// A failing write can be torn as on a full disk: the bytes up to the next block boundary are
// written before it fails.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ports/drives.h"
#include "core/ports/failure.h"
#include "host/host_drives.h"

namespace labels::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The names in a host folder, sorted, without those that start with a dot; none when the
// folder cannot be read.
std::vector<std::string> FilesIn(const std::string& folder);

enum class FileOp { kOpen, kRead, kWrite, kSync, kClose, kStat, kRename };

class FaultyDrives : public Drives {
 public:
  explicit FaultyDrives(std::string root);

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode) override;
  DriveListing List(char drive) override { return host_.List(drive); }

  // Host path of a drive file, e.g. Path("B:LAB.000").
  std::string Path(std::string_view name) const;
  bool Exists(std::string_view name) const;
  std::string ReadAll(std::string_view name) const;
  void WriteAll(std::string_view name, std::string_view bytes) const;

  // Called by the files for every operation; throws when the plan says so.
  void Count(FileOp op, const std::string& file, const std::string& what);

  // The operation numbered fail_at_ (from 1, counting only ops in fail_only_ when that is
  // set) fails with fail_kind_; 0 means never.
  long fail_at_ = 0;
  FailureKind fail_kind_ = FailureKind::kDiskFull;
  std::vector<FileOp> fail_only_;
  // When not 0, a failing write first writes its bytes up to the next multiple of this.
  uint64_t tear_block_ = 0;
  // Called with each operation as logged, before it is carried out (to run something at an
  // exact moment of a run, such as another program).
  std::function<void(const std::string&)> before_op_;
  long ops_ = 0;                  // operations counted for the plan
  std::vector<std::string> log_;  // "open B:LAB.000", "write B:LAB.000 @169 169", ...
  bool failed_ = false;           // the planned failure happened
  // When set, every content a file takes (after an open or a completed write) is kept here.
  bool record_states_ = false;
  std::map<std::string, std::set<std::string>> states_;  // file name -> contents seen

  // Keeps the present content of a file in states_.
  void RecordState(const std::string& name);

 private:
  std::string root_;
  HostDrives host_;
};

}  // namespace labels::testing
