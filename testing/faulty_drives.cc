/*
 * Wraps the files of host_ so that a counted operation passes through Count before the inner file
 * carries it out; a planned fault is thrown there, and the inner call is skipped, apart from the
 * torn part of a write. Operations that can change content call RecordState after they succeed,
 * which builds up the contents a file may hold. ReadAll, WriteAll and Exists go straight to the
 * host folder, so preparing and inspecting files uses up no operation numbers.
 */
#include "testing/faulty_drives.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files/file_name.h"
#include "testing/host_files.h"

namespace labels::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "labels-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

class FaultyFile : public File {
 public:
  FaultyFile(std::unique_ptr<File> inner, FaultyDrives& drives) : inner_(std::move(inner)), drives_(drives) {}

  size_t ReadAt(uint64_t offset, char* data, size_t size) override {
    drives_.Count(FileOp::kRead, name(), "read " + name() + " @" + std::to_string(offset) + " " + std::to_string(size));
    return inner_->ReadAt(offset, data, size);
  }
  void WriteAt(uint64_t offset, std::string_view data) override {
    try {
      drives_.Count(FileOp::kWrite, name(),
                    "write " + name() + " @" + std::to_string(offset) + " " + std::to_string(data.size()));
    } catch (const Failure&) {
      // A full disk takes the bytes up to the end of the block it had room in.
      uint64_t block = drives_.tear_block_;
      // With a block of 512, 169 bytes at offset 507 give (0 + 1) * 512 - 507 = 5, so 5 bytes land
      // before the failure. At offset 0 the result is 512, beyond the data, and nothing is
      // written.
      uint64_t torn = block == 0 ? 0 : (offset / block + 1) * block - offset;
      if (torn < data.size()) inner_->WriteAt(offset, data.substr(0, torn));
      // Leaves before RecordState, so the torn content is not added to states_.
      throw;
    }
    inner_->WriteAt(offset, data);
    drives_.RecordState(name());
  }
  uint64_t Size() override {
    drives_.Count(FileOp::kStat, name(), "stat " + name());
    return inner_->Size();
  }
  void Truncate(uint64_t size) override {
    // Neither counted nor passed to before_op_, so no fault can be planned on a truncation and it
    // shifts no operation number.
    drives_.log_.push_back("truncate " + name() + " " + std::to_string(size));
    inner_->Truncate(size);
    drives_.RecordState(name());
  }
  void Sync() override {
    drives_.Count(FileOp::kSync, name(), "sync " + name());
    inner_->Sync();
  }
  bool StillNamed() override {
    drives_.Count(FileOp::kStat, name(), "stat name " + name());
    return inner_->StillNamed();
  }
  void PutInPlace() override {
    drives_.Count(FileOp::kRename, name(), "rename " + name());
    inner_->PutInPlace();
    drives_.RecordState(name());
  }
  // Logged and watched, not counted: a lock fails only as "in use".
  bool TryLock() override {
    drives_.log_.push_back("lock " + name());
    if (drives_.before_op_) drives_.before_op_("lock " + name());
    return inner_->TryLock();
  }
  void Close() override {
    drives_.Count(FileOp::kClose, name(), "close " + name());
    inner_->Close();
    drives_.RecordState(name());
  }
  const std::string& name() const override { return inner_->name(); }

 private:
  std::unique_ptr<File> inner_;
  FaultyDrives& drives_;
};

}  // namespace

FaultyDrives::FaultyDrives(std::string root)
    : root_(std::move(root)), host_([this](char drive) { return root_ + "/" + drive; }) {}

std::unique_ptr<File> FaultyDrives::Open(std::string_view name, OpenMode mode) {
  Count(FileOp::kOpen, std::string(name), "open " + std::string(name));
  auto file = std::make_unique<FaultyFile>(host_.Open(name, mode), *this);
  RecordState(file->name());
  return file;
}

void FaultyDrives::Count(FileOp op, const std::string& file, const std::string& what) {
  log_.push_back(what);
  if (before_op_) before_op_(what);
  // The log and the hook above see the operation even when fail_only_ leaves it out of the count.
  // With fail_only_ holding kWrite and fail_at_ 2, the sequence open, write, sync, write fails at
  // the last one.
  if (!fail_only_.empty() && std::find(fail_only_.begin(), fail_only_.end(), op) == fail_only_.end()) return;
  ++ops_;
  // ops_ goes on rising after the fault, so it strikes once and later operations, such as a
  // program's clean-up, go through.
  if (fail_at_ != 0 && ops_ == fail_at_) {
    failed_ = true;
    throw Failure(fail_kind_, file, "injected");
  }
}

void FaultyDrives::RecordState(const std::string& name) {
  if (record_states_) states_[name].insert(ReadAll(name));
}

std::string FaultyDrives::Path(std::string_view name) const {
  DriveFileName parsed = ParseFileName(name);
  return root_ + "/" + parsed.drive + "/" + parsed.name;
}

bool FaultyDrives::Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }

std::string FaultyDrives::ReadAll(std::string_view name) const { return ReadHostFile(Path(name)); }

void FaultyDrives::WriteAll(std::string_view name, std::string_view bytes) const {
  std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
  std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace labels::testing
