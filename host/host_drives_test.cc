/*
 * Runs HostDrives against real folders below a temporary directory and checks both sides: what the
 * File and DriveListing calls give back, and what std::filesystem then finds on the disk. The
 * fixture maps a drive letter to a folder under home, and KindOf turns a thrown Failure into a
 * value to compare. The first tests cover missing folders, names, open modes and listings; the
 * later ones cover links and FIFOs, replacement through temporaries, files moved or removed while
 * open, locks and write protection. Where the host cannot write-protect a file or mount a small
 * file system, the test concerned skips itself.
 */
#include "host/host_drives.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "core/ports/failure.h"
#include "testing/faulty_drives.h"
#include "testing/host_files.h"
#include "testing/small_file_system.h"

namespace labels {
namespace {

namespace fs = std::filesystem;

class HostDrivesTest : public ::testing::Test {
 protected:
  // With drive 'B' this gives <temporary directory>/home/B. The fixture makes neither home nor the
  // drive folder, so a test that needs one must make it or let HostDrives do so.
  std::string Folder(char drive) const { return dir_.path() + "/home/" + drive; }
  // The second constructor argument is left out, so the default holds: only A and B are made when
  // missing. The lambda keeps this, so the drives must not outlive the fixture.
  HostDrives Drives() const {
    return HostDrives([this](char drive) { return Folder(drive); });
  }
  // Only a Failure is caught; another exception passes through and fails the test by itself.
  static FailureKind KindOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const Failure& failure) {
      return failure.kind();
    }
    // A step that does not throw has already failed the test here; the kind returned after it only
    // satisfies the return type.
    ADD_FAILURE() << "no failure";
    return FailureKind::kTerminal;
  }

  testing::TempDir dir_;
};

TEST_F(HostDrivesTest, MakesTheFoldersOfAAndBButNoOther) {
  HostDrives drives = Drives();
  // The File is a temporary that closes within this statement, so the check after it sees the
  // finished file.
  drives.Open("B:LAB.000", OpenMode::kRandomAccess)->Close();
  EXPECT_TRUE(fs::is_regular_file(Folder('B') + "/LAB.000"));
  // The letter is given in lower case and A has not been used yet, so List alone must fold the
  // letter to A and make the folder.
  EXPECT_TRUE(drives.List('a').entries.empty());
  EXPECT_TRUE(fs::is_directory(Folder('A')));

  EXPECT_EQ(KindOf([&] { drives.Open("C:LAB.000", OpenMode::kRandomAccess); }), FailureKind::kDriveNotReady);
  EXPECT_EQ(KindOf([&] { drives.List('C'); }), FailureKind::kDriveNotReady);
  // The two refused calls must not leave a folder behind either.
  EXPECT_FALSE(fs::exists(Folder('C')));
}

TEST_F(HostDrivesTest, AFolderThatIsNotToBeMadeIsNotReady) {
  // B is missing as well as the folder below it, so checking B afterwards shows that no part of
  // the path was made.
  HostDrives drives([this](char drive) { return Folder(drive) + "/deeper"; }, [](char) { return false; });
  EXPECT_EQ(KindOf([&] { drives.Open("B:LAB.000", OpenMode::kRandomAccess); }), FailureKind::kDriveNotReady);
  EXPECT_FALSE(fs::exists(Folder('B')));
}

TEST_F(HostDrivesTest, SettingsNameTheFoldersAndASetFolderIsNeverMade) {
  std::string missing = dir_.path() + "/diskette";
  ::setenv("LABELS_HOME", (dir_.path() + "/home").c_str(), 1);
  ::setenv("LABELS_DRIVE_B", missing.c_str(), 1);
  // The environment must be set before this constructor, which takes its folders from it.
  HostDrives drives;
  EXPECT_EQ(KindOf([&] { drives.Open("B:LAB.000", OpenMode::kRandomAccess); }), FailureKind::kDriveNotReady);
  EXPECT_FALSE(fs::exists(missing));
  drives.Open("A:SRTLAB.KEY", OpenMode::kCreate)->Close();  // the home's own A is made
  EXPECT_TRUE(fs::exists(Folder('A') + "/SRTLAB.KEY"));

  // The same HostDrives object goes on in use: once the folder appears, the next open succeeds, so
  // a missing folder is looked for again at each open and not remembered as missing.
  fs::create_directory(missing);
  drives.Open("b:lab.000", OpenMode::kRandomAccess)->Close();
  EXPECT_TRUE(fs::exists(missing + "/LAB.000"));
  ::unsetenv("LABELS_DRIVE_B");
  ::unsetenv("LABELS_HOME");
}

TEST_F(HostDrivesTest, NamesAreKeptInUpperCase) {
  HostDrives drives = Drives();
  drives.Open("b:lab.000", OpenMode::kRandomAccess)->WriteAt(0, "abc");
  EXPECT_TRUE(fs::exists(Folder('B') + "/LAB.000"));
  EXPECT_FALSE(fs::exists(Folder('B') + "/lab.000"));
  // kReadExisting creates nothing, so this open succeeds only if the lower-case open above made
  // this same file.
  std::unique_ptr<File> same = drives.Open("B:LAB.000", OpenMode::kReadExisting);
  EXPECT_EQ(same->Size(), 3u);
  EXPECT_EQ(same->name(), "B:LAB.000");
}

TEST_F(HostDrivesTest, OpenModes) {
  HostDrives drives = Drives();
  // This failed open has still made the folder of B, but no file in it.
  EXPECT_EQ(KindOf([&] { drives.Open("B:LAB.000", OpenMode::kReadExisting); }), FailureKind::kFileNotFound);
  EXPECT_FALSE(fs::exists(Folder('B') + "/LAB.000"));

  // Writing at offset 2 of an empty file leaves bytes 0 and 1 as zeros and makes the size 4.
  drives.Open("B:LAB.000", OpenMode::kRandomAccess)->WriteAt(2, "xy");
  std::unique_ptr<File> file = drives.Open("B:LAB.000", OpenMode::kRandomAccess);
  char bytes[8];
  // Eight bytes are asked for and four are there, so 4 comes back; a read that starts past the
  // end, at 10, gives 0 and no failure.
  ASSERT_EQ(file->ReadAt(0, bytes, sizeof bytes), 4u);  // reads stop at the end
  // The length is passed because the literal starts with a zero byte, which would otherwise end
  // the string at once.
  EXPECT_EQ(std::string(bytes, 4), std::string("\0\0xy", 4));
  EXPECT_EQ(file->ReadAt(10, bytes, 2), 0u);

  drives.Open("B:LAB.000", OpenMode::kCreate)->Close();  // empties it
  EXPECT_EQ(fs::file_size(Folder('B') + "/LAB.000"), 0u);
  // A name with a path in it is refused before it can lead out of the drive's folder.
  EXPECT_EQ(KindOf([&] { drives.Open("B:../x", OpenMode::kCreate); }), FailureKind::kBadFileName);
  fs::create_directory(Folder('B') + "/DIR");
  EXPECT_EQ(KindOf([&] { drives.Open("B:DIR", OpenMode::kReadExisting); }), FailureKind::kBadFileName);
}

// Makes a file unwritable: by its mode, or, for the superuser whom modes do not bind, by the
// immutable flag. False when neither works here.
bool MakeUnwritable(const std::string& path) {
  // Taking away the write bits is enough for an ordinary user. The superuser passes over them, so
  // the flag is used below.
  if (::geteuid() != 0) return ::chmod(path.c_str(), 0444) == 0;
  int fd = ::open(path.c_str(), O_RDONLY);
  int flags = 0;
  // The current flags are read first and the new one is added to them, so the file's other flags
  // stay as they were. The comma operator sets the bit just before the second ioctl, and && stops
  // at the first step that fails.
  bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
              (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0) ::close(fd);
  return done;
}

void MakeWritable(const std::string& path) {
  // A file protected by its mode can still be deleted, since that depends on its folder; only the
  // immutable flag has to be taken off.
  if (::geteuid() != 0) return;
  int fd = ::open(path.c_str(), O_RDONLY);
  int flags = 0;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    // Only this bit is cleared; the rest of the flags are written back as read.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  if (fd >= 0) ::close(fd);
}

TEST_F(HostDrivesTest, AWriteProtectedFileOpenedForRandomAccessReadsButCannotBeWritten) {
  HostDrives drives = Drives();
  drives.Open("B:LAB.000", OpenMode::kRandomAccess)->WriteAt(0, "abc");
  std::string path = Folder('B') + "/LAB.000";
  if (!MakeUnwritable(path)) GTEST_SKIP() << "cannot write-protect a file here";
  // The destructor runs on every way out of the test, a failed assertion included, and before the
  // fixture's directory is destroyed. An immutable file left in there could not be deleted.
  struct Unprotect {
    std::string path;
    ~Unprotect() { MakeWritable(path); }
  } unprotect{path};
  // Random access falls back to reading when writing is refused, so the open succeeds and the
  // failure comes at the first write.
  std::unique_ptr<File> file = drives.Open("B:LAB.000", OpenMode::kRandomAccess);
  char bytes[3];
  EXPECT_EQ(file->ReadAt(0, bytes, 3), 3u);
  EXPECT_EQ(KindOf([&] { file->WriteAt(0, "x"); }), FailureKind::kAccessDenied);
  EXPECT_EQ(KindOf([&] { drives.Open("B:LAB.000", OpenMode::kCreate); }), FailureKind::kAccessDenied);
  // The refused kCreate must not have emptied the file: "abc" is still 3 bytes.
  EXPECT_EQ(fs::file_size(path), 3u);
}

TEST_F(HostDrivesTest, ListingShowsDriveFilesOnlySortedWithSizes) {
  HostDrives drives = Drives();
  fs::create_directories(Folder('B') + "/SUB");
  // Of these only the LAB files fit the drive's names: the others are in lower case, too long, or
  // start with a dot, and SUB is a folder. LAB.001 is made first, so the order checked below is
  // not that of creation.
  for (const char* name : {"LAB.001", "LAB.000", "lower.txt", "TOO-LONG-NAME.TXT", ".HIDDEN"}) {
    std::ofstream(Folder('B') + "/" + name) << "12345";
  }
  DriveListing listing = drives.List('b');
  // An assertion, because the lines below index two entries.
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(listing.entries[0].name, "LAB.000");
  EXPECT_EQ(listing.entries[1].name, "LAB.001");
  EXPECT_EQ(listing.entries[1].size, 5u);
  EXPECT_GT(listing.free_bytes, 0u);
}

// Entries of a drive folder that are not plain files of the drive: each open mode refuses
// them at once as "bad file name (not a plain file)", and nothing outside the drive changes.
TEST_F(HostDrivesTest, LinksFifosAndFoldersAreRefusedInEveryMode) {
  HostDrives drives = Drives();
  drives.List('B');  // makes the folder
  std::string outside = dir_.path() + "/outside";
  std::ofstream(outside) << "keep";
  fs::create_symlink(outside, Folder('B') + "/LAB.002");
  // The target of this link does not exist. A creating open that followed the link would make it
  // outside the drive, which the end of the test looks for.
  fs::create_symlink(dir_.path() + "/made-outside", Folder('B') + "/LAB.003");
  ASSERT_EQ(::mkfifo((Folder('B') + "/LAB.004").c_str(), 0666), 0);
  fs::create_directory(Folder('B') + "/LAB.005");
  for (const char* name : {"B:LAB.002", "B:LAB.003", "B:LAB.004", "B:LAB.005"}) {
    for (OpenMode mode : {OpenMode::kReadExisting, OpenMode::kRandomAccess, OpenMode::kCreate, OpenMode::kReplace}) {
      SCOPED_TRACE(std::string(name) + " mode " + std::to_string(static_cast<int>(mode)));
      // A blocking open of a FIFO would never return: the open runs aside and is freed after.
      auto opening = std::async(std::launch::async, [&] {
        // The failure is caught inside the task and turned into text, so kind and detail can be
        // compared together.
        try {
          drives.Open(name, mode);
        } catch (const Failure& failure) {
          return std::string(DescriptionOf(failure.kind())) + " (" + failure.detail() + ")";
        }
        return std::string("opened");
      });
      if (opening.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waits";
        // On Linux, opening a FIFO for both reading and writing does not wait and supplies the
        // missing other end, so the stuck open returns. Without it opening.wait(), and the
        // future's destructor too, would block for good.
        int writer = ::open((Folder('B') + "/LAB.004").c_str(), O_RDWR);
        opening.wait();
        ::close(writer);
        continue;
      }
      EXPECT_EQ(opening.get(), "bad file name (not a plain file)");
    }
  }
  std::ifstream kept(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  EXPECT_FALSE(fs::exists(dir_.path() + "/made-outside"));
  // The listing leaves out the same four entries that the opens refuse.
  EXPECT_TRUE(drives.List('B').entries.empty());
}

TEST_F(HostDrivesTest, AReplacingFileTakesThePlaceOfTheOldOneOnlyWhenClosed) {
  HostDrives drives = Drives();
  drives.Open("A:SRTLAB.KEY", OpenMode::kCreate)->WriteAt(0, "old");
  {
    // Never closed: leaving the block drops the File, which must discard "half" and its temporary
    // and leave the old file alone.
    std::unique_ptr<File> dropped = drives.Open("A:SRTLAB.KEY", OpenMode::kReplace);
    dropped->WriteAt(0, "half");
  }
  std::unique_ptr<File> file = drives.Open("A:SRTLAB.KEY", OpenMode::kReplace);
  file->WriteAt(0, "new content");
  // Two entries: the old SRTLAB.KEY and the temporary of the open replacement. A third would be
  // the temporary of the dropped one.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder('A')), fs::directory_iterator()), 2);
  std::ifstream before(Folder('A') + "/SRTLAB.KEY");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "old");
  file->Close();
  std::ifstream after(Folder('A') + "/SRTLAB.KEY");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), "new content");
  // Close renamed the temporary onto the name, so one entry is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder('A')), fs::directory_iterator()), 1);
}

TEST_F(HostDrivesTest, AFileRemovedWhileInUseFailsItsNextSync) {
  HostDrives drives = Drives();
  std::unique_ptr<File> file = drives.Open("B:LAB.000", OpenMode::kRandomAccess);
  file->WriteAt(0, "abc");
  file->Sync();
  fs::remove(Folder('B') + "/LAB.000");
  // The write itself succeeds, since the open file lives on without its name; the loss shows only
  // at the sync.
  file->WriteAt(3, "def");
  EXPECT_EQ(KindOf([&] { file->Sync(); }), FailureKind::kFileNotFound);
}

// A list moved away, or replaced by another file under its name, while open: what is
// written to it no longer reaches the list, which the next sync reports as a removed file.
TEST_F(HostDrivesTest, AFileMovedOrReplacedWhileInUseFailsItsNextSync) {
  HostDrives drives = Drives();
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "moved");
    std::unique_ptr<File> file = drives.Open("B:LAB.000", OpenMode::kRandomAccess);
    file->WriteAt(0, "abc");
    file->Sync();
    EXPECT_TRUE(file->StillNamed());
    // In the second round this rename overwrites the LAB.001 left by the first.
    fs::rename(Folder('B') + "/LAB.000", Folder('B') + "/LAB.001");
    // The name exists again but belongs to a different file, so StillNamed must compare the file
    // itself and not just look for the name.
    if (replaced) std::ofstream(Folder('B') + "/LAB.000") << "other";
    file->WriteAt(3, "def");
    EXPECT_FALSE(file->StillNamed());
    EXPECT_EQ(KindOf([&] { file->Sync(); }), FailureKind::kFileNotFound);
    // In the moved round there is nothing under this name, and remove just returns false; in the
    // replaced round it deletes "other".
    fs::remove(Folder('B') + "/LAB.000");
  }
}

// A new file is put in place only under a free name: the later of two fails "in use", its
// temporary is gone, and the first one's content stays.
TEST_F(HostDrivesTest, ANewFileNeverTakesTheNameOfAnotherMadeMeanwhile) {
  HostDrives drives = Drives();
  // Both opens succeed because the name is still free: neither file takes it before PutInPlace.
  std::unique_ptr<File> first = drives.Open("B:LAB.004", OpenMode::kCreateNew);
  std::unique_ptr<File> second = drives.Open("B:LAB.004", OpenMode::kCreateNew);
  first->WriteAt(0, "first");
  second->WriteAt(0, "second");
  ASSERT_TRUE(first->TryLock());
  first->PutInPlace();
  EXPECT_TRUE(first->StillNamed());
  EXPECT_EQ(KindOf([&] { second->PutInPlace(); }), FailureKind::kFileInUse);
  std::unique_ptr<File> third = drives.Open("B:LAB.004", OpenMode::kRandomAccess);
  EXPECT_FALSE(third->TryLock()) << "the lock taken before the rename holds the file under its name";
  first->Close();
  // Dropping the second File removes its temporary, so the count below finds LAB.004 alone.
  second.reset();
  std::ifstream kept(Folder('B') + "/LAB.004");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "first");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder('B')), fs::directory_iterator()), 1);
}

// The temporaries that no process holds (their writers were killed) are removed by the next
// replacement on the drive, whatever file they were for and whatever process id they name
// (one of a live process too, as ids are reused); one that its writer, a real process, holds
// under its lock is left to it, and so is what is no temporary.
TEST_F(HostDrivesTest, TemporariesNoProcessHoldsAreRemovedByTheNextReplacement) {
  HostDrives drives = Drives();
  drives.List('A');
  // The parent process is certainly alive, so a cleanup that only asked whether the process id
  // exists would keep the two stale files.
  std::string live_pid = std::to_string(::getppid());
  std::string stale = Folder('A') + "/.~SRTLAB.KEY." + live_pid + ".1";
  // Left by work on another file, 003.BAK, yet the replacement of SRTLAB.KEY must clear it too.
  std::string backup = Folder('A') + "/.~003.BAK." + live_pid + ".7";
  std::string held = Folder('A') + "/.~LAB.000." + live_pid + ".2";
  // Starts like a temporary but has no process id and number at its end, so it must stay.
  std::string lock = Folder('A') + "/.~LAB.000.lock";
  for (const std::string& path : {stale, backup, held, lock}) std::ofstream(path) << "left";
  testing::HeldFile holder(held);
  std::unique_ptr<File> file = drives.Open("A:SRTLAB.KEY", OpenMode::kReplace);
  file->WriteAt(0, "key");
  file->Close();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(lock));
}

// A write-protected file is not replaced behind its protection; a replaced file keeps the
// permissions it had.
TEST_F(HostDrivesTest, AReplacementKeepsTheOldFilesProtection) {
  HostDrives drives = Drives();
  drives.Open("A:SRTLAB.KEY", OpenMode::kCreate)->Close();
  // Mode 0600, unlike what a new file gets under the usual umask, so the check shows that the mode
  // was carried over.
  fs::permissions(Folder('A') + "/SRTLAB.KEY", fs::perms::owner_read | fs::perms::owner_write);
  std::unique_ptr<File> file = drives.Open("A:SRTLAB.KEY", OpenMode::kReplace);
  file->Close();
  EXPECT_EQ(fs::status(Folder('A') + "/SRTLAB.KEY").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  if (::geteuid() == 0) return;  // root writes a write-protected file
  fs::permissions(Folder('A') + "/SRTLAB.KEY", fs::perms::owner_read);
  EXPECT_EQ(KindOf([&] { drives.Open("A:SRTLAB.KEY", OpenMode::kReplace); }), FailureKind::kAccessDenied);
}

TEST_F(HostDrivesTest, AMissingFileOnAWriteProtectedDriveIsTheWriteProtection) {
  testing::SmallFileSystem disk(64 * 1024, /*read_only=*/true);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  HostDrives drives([&](char drive) { return disk.path() + "/" + drive; });
  // Random access would create the missing file, so the refusal to create is what counts.
  // kReadExisting creates nothing and still reports the file as not found.
  EXPECT_EQ(KindOf([&] { drives.Open("B:000", OpenMode::kRandomAccess); }), FailureKind::kAccessDenied);
  EXPECT_EQ(KindOf([&] { drives.Open("B:LAB.000", OpenMode::kCreate); }), FailureKind::kAccessDenied);
  EXPECT_EQ(KindOf([&] { drives.Open("B:LAB.000", OpenMode::kReadExisting); }), FailureKind::kFileNotFound);
}

}  // namespace
}  // namespace labels
