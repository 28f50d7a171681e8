// labpdf's conversion on job files kept in memory: the PDF is committed only when it is whole,
// and a failure of the job or of the output is labpdf's failure.
#include <gtest/gtest.h>

#include <map>

#include "core/ports/failure.h"
#include "labpdf/labpdf.h"
#include "testing/fakes.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

// Two pages parted by a form feed, 26 bytes in all.
constexpr const char* kJob = "FIRST PAGE\r\n\fSECOND PAGE\r\n";

// What a sink received. It lives in MemoryJobFiles and not in the sink, so a test can still read
// it after labpdf has destroyed the sink.
struct OutputLog {
  std::string bytes;
  int writes = 0;
  int commits = 0;
  int fail_at_write = -1;  // the write (from 0) that fails; negative: none
};

class MemorySink : public PdfSink {
 public:
  MemorySink(OutputLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Write(std::string_view bytes) override {
    // The count goes up even for the write that fails, and that write's bytes are not kept. With
    // fail_at_write 0 the first write throws and leaves writes at 1; -1 never matches, as the
    // count starts at 0.
    if (log_.writes++ == log_.fail_at_write) throw Failure(FailureKind::kDiskFull, name_, "cannot write");
    log_.bytes += bytes;
  }
  void Commit() override { ++log_.commits; }

 private:
  // A reference, so the log must outlive the sink.
  OutputLog& log_;
  std::string name_;
};

// Hands the job over in pieces of seven bytes, as a pipe might.
class MemoryJob : public JobInput {
 public:
  MemoryJob(std::string bytes, std::string subject) : bytes_(std::move(bytes)), subject_(std::move(subject)) {}
  std::string_view Next() override {
    // At the end at_ equals the size, and substr gives the empty piece that ends the job. kJob
    // comes as 7, 7, 7 and 5 bytes, then empty. Each piece points into bytes_ and so lasts as long
    // as this object does.
    std::string_view piece = std::string_view(bytes_).substr(at_, 7);
    at_ += piece.size();
    return piece;
  }
  void Rewind() override { at_ = 0; }
  const std::string& subject() const override { return subject_; }

 private:
  std::string bytes_, subject_;
  size_t at_ = 0;
};

struct MemoryJobFiles : JobFiles {
  std::unique_ptr<JobInput> OpenJob(const std::optional<std::string>& path) override {
    // No path and "-" both mean the entry "standard input" in jobs.
    std::string name = path && *path != "-" ? *path : "standard input";
    auto job = jobs.find(name);
    if (job == jobs.end()) throw Failure(FailureKind::kFileNotFound, name, "cannot open the job");
    return std::make_unique<MemoryJob>(job->second, name);
  }
  std::unique_ptr<PdfSink> CreateOutput(const std::string& path) override {
    // Counts output files only: StandardOutput leaves it alone, so 0 means that no file was asked
    // for.
    ++created;
    return std::make_unique<MemorySink>(file, path);
  }
  std::unique_ptr<PdfSink> StandardOutput() override { return std::make_unique<MemorySink>(standard_output, "-"); }
  std::optional<std::string> ReadSmallFile(const std::string& path, size_t most) override {
    // An unknown path makes at() throw std::out_of_range, not a Failure.
    const std::string& text = jobs.at(path);
    return text.size() > most ? std::nullopt : std::optional<std::string>(text);
  }
  bool RemoveOutput(const std::string&) override { return false; }
  std::vector<std::string> TemplateFiles() override { return {}; }
  std::optional<std::string> ReadTemplateFile(const std::string&) override { return std::nullopt; }

  std::map<std::string, std::string> jobs{{"job.prn", kJob}, {"standard input", kJob}};
  OutputLog file, standard_output;
  int created = 0;
};

// Settings with nothing set, so the runs do not depend on the machine. Serials are kept in memory,
// a change of profiles is ignored, and the date is fixed.
struct NoSettings : Settings {
  std::optional<std::string> Variable(const std::string&) override { return std::nullopt; }
  std::optional<std::string> LocalePaper() override { return std::nullopt; }
  std::optional<std::string> SystemPaper() override { return std::nullopt; }
  std::string ProfilesPath() override { return "printers.conf"; }
  std::optional<std::string> ReadProfiles() override { return std::nullopt; }
  std::string SerialsPath() override { return "imb-serials"; }
  void HoldSerials() override {}
  std::optional<std::string> ReadSerials() override { return serials; }
  void WriteSerials(const std::string& text) override { serials = text; }
  std::optional<std::string> serials;
  void ChangeProfiles(const std::function<std::string(const std::string&)>&) override {}
  std::string Today() override { return "2026-12-26"; }
};

// Gives each run fresh settings and a fresh platform, so neither carries over to the next. The
// qualified name in the call picks the five-argument function and not this one.
int RunLabpdf(const std::vector<std::string>& args, JobFiles& files, Streams& streams) {
  NoSettings settings;
  testing::TestPlatform platform;
  return labels::RunLabpdf(args, files, settings, streams, platform.drives);
}

bool WholePdf(const std::string& bytes) {
  // The end mark must begin within the last eight bytes, which leaves room for a line end after
  // it. For fewer than eight bytes the subtraction wraps to a huge position, find gives npos, and
  // the answer is false.
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF", bytes.size() - 8) != std::string::npos;
}

struct JobFilesTest : ::testing::Test {
  testing::FakeStreams streams_;
};

TEST_F(JobFilesTest, ThePdfGoesWholeToItsOutputAndIsCommittedOnce) {
  struct Case {
    std::vector<std::string> args;
    // A pointer to member, naming which of the two logs in that case's own MemoryJobFiles should
    // receive the PDF.
    OutputLog MemoryJobFiles::*written;
  } cases[] = {{{"job.prn", "-o", "out.pdf"}, &MemoryJobFiles::file},
               {{"-"}, &MemoryJobFiles::standard_output},
               {{}, &MemoryJobFiles::standard_output}};
  for (const Case& c : cases) {
    MemoryJobFiles files;
    ASSERT_EQ(RunLabpdf(c.args, files, streams_), 0) << ::testing::PrintToString(c.args);
    const OutputLog& written = files.*c.written;
    EXPECT_TRUE(WholePdf(written.bytes)) << ::testing::PrintToString(c.args);
    EXPECT_EQ(written.commits, 1);
    // The sum equals the one log's size only if the other output received nothing.
    EXPECT_EQ(files.file.bytes.size() + files.standard_output.bytes.size(), written.bytes.size());
  }
}

TEST_F(JobFilesTest, AFailingOutputIsNeverCommitted) {
  std::string long_job;
  // Long enough that the PDF takes more than one write; otherwise the case that fails at write 1
  // would never fail.
  for (int page = 1; page <= 400; ++page) long_job += "PAGE " + std::to_string(page) + " OF A LONG JOB\r\n\f";
  for (int fail_at : {0, 1}) {
    MemoryJobFiles files;
    files.jobs["job.prn"] = long_job;
    files.file.fail_at_write = fail_at;
    EXPECT_EQ(RunLabpdf({"job.prn", "-o", "out.pdf"}, files, streams_), CodeOf(FailureKind::kDiskFull)) << fail_at;
    // Shows that the failing write was reached. Without this, zero commits would also hold for a
    // run that wrote nothing.
    EXPECT_GT(files.file.writes, fail_at) << "the output was written up to its failure";
    EXPECT_EQ(files.file.commits, 0) << fail_at;
  }
}

TEST_F(JobFilesTest, AJobThatCannotBeOpenedCreatesNoOutput) {
  MemoryJobFiles files;
  EXPECT_EQ(RunLabpdf({"missing.prn", "-o", "out.pdf"}, files, streams_), CodeOf(FailureKind::kFileNotFound));
  EXPECT_EQ(files.created, 0);
  files.jobs["empty.prn"] = "";
  // This job opens but holds no bytes, so a count of 0 shows that the output is not created merely
  // because the job could be opened.
  EXPECT_EQ(RunLabpdf({"empty.prn", "-o", "out.pdf"}, files, streams_), CodeOf(FailureKind::kInputPastEnd));
  EXPECT_EQ(files.created, 0);
}

TEST_F(JobFilesTest, TheSheetListGoesToStandardOutputAndItsFailureIsLabpdfs) {
  MemoryJobFiles files;
  EXPECT_EQ(RunLabpdf({"--list-sheets"}, files, streams_), 0);
  EXPECT_NE(streams_.out_.find("Avery 5160               US Letter    30 labels  Address labels, 30 a sheet\n"),
            std::string::npos)
      << streams_.out_;
  EXPECT_EQ(files.created, 0);

  // The streams are shared with the run above, so out_ may still hold its list. Comparing the
  // whole of err_ also shows that the first run reported no error.
  streams_.print_failure_ = Failure(FailureKind::kDiskFull, "standard output", "No space left on device");
  EXPECT_EQ(RunLabpdf({"--list-sheets"}, files, streams_), 61);
  EXPECT_EQ(streams_.err_, "labpdf: standard output: disk full (No space left on device) (error 61)\n");
}

}  // namespace
}  // namespace labels
