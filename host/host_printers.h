// The real printers of "LPT1:", chosen by LABELS_PRINTER (host_settings.h). Each opens its
// output on the first byte of a job, so a program that prints nothing leaves nothing behind,
// and each failure is Failure(printer failure, "LPT1:", reason). A job whose bytes cannot all
// be written (a full disk) is removed from the spool folder or the file, not left in part.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/printer.h"

namespace labels {

// A new file for each job in a folder (made when missing), named
// JOB-YYYYMMDD-HHMMSS-<pid>-<n>.PRN. The job is written under a hidden name of its own
// (".~JOB.<pid>.<n>") and renamed to its name when it ends, so that the folder never shows a
// part of a job; a job abandoned, failed or killed leaves no job (a hidden file of a killed
// program is removed by the next job).
class SpoolPrinter : public Printer {
 public:
  explicit SpoolPrinter(std::string folder);
  ~SpoolPrinter() override;
  void EndJob() override;
  void AbandonJob() override;
  // The file of the last job ended; empty before the first.
  const std::string& job_path() const { return job_path_; }

 protected:
  void Send(std::string_view bytes) override;

 private:
  std::string folder_;
  std::string job_path_;
  std::string hidden_path_;
  int fd_ = -1;
  int jobs_ = 0;
};

// Every job appended to one file.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path);
  ~FilePrinter() override;
  void EndJob() override;

 protected:
  void Send(std::string_view bytes) override;

 private:
  std::string path_;
  int fd_ = -1;
  off_t job_start_ = -1;  // the file's size when the job began
};

// Each job piped into /bin/sh -c command, started on the first byte, with the suite's own
// program folder first on PATH (so "|labpdf | lp" runs this suite's labpdf, built or
// installed). The command's output is kept away from the screen; the last line it writes on
// its error output is shown first in the failure when it fails ("sh: 1: lpx: not found
// (exit status 127)"). A stop signal (HUP, TERM, INT) while the printer waits for the
// command ends the command (its whole process group) and throws Failure (interrupted).
class PipePrinter : public Printer {
 public:
  explicit PipePrinter(std::string command);
  ~PipePrinter() override;
  // Closes the pipe and waits for the command; a non-zero exit, or an end before the command
  // read the whole job, is a failure.
  void EndJob() override;
  // A command that begins with labpdf lays each job out for an ordinary printer: a test job
  // is dropped, the command never started for it.
  void StartTestJob() override;

 protected:
  // shown names the command in failures ("|lp").
  PipePrinter(std::string command, std::string shown);
  void set_shown(std::string shown) { shown_ = std::move(shown); }
  void Send(std::string_view bytes) override;
  // The program and its arguments that take the next job; /bin/sh -c command here.
  virtual std::vector<std::string> JobCommand();
  // Starts the command of a job.
  void Start();
  // Closes the pipe and waits for the command, as EndJob does.
  void EndCommand();

 private:
  // Writes every byte into the pipe; false (errno set) when it will not take them, or when a
  // stop signal has come.
  bool Write(std::string_view bytes);
  // After a stop signal: ends the command and throws Failure (interrupted).
  void StopIfInterrupted();
  // Waits for the command, ending it first when a stop signal has come; returns why it
  // failed, empty when it ended well.
  std::string Wait();
  // Waits until the command has read every byte sent (0) or has ended; returns the bytes it
  // left unread.
  size_t UnreadWhenEnded();
  void Reset();

  std::string command_;
  std::string shown_;
  bool through_pdf_ = false;  // the command is labpdf's: its jobs go to paper as PDFs
  bool dropping_ = false;     // the job is a test job, dropped
  pid_t child_ = -1;
  int fd_ = -1;
  std::FILE* errors_ = nullptr;  // the command's error output
};

// Each job as its own PDF in a folder (made when missing), named as the spool folder names its
// jobs but ending in .PDF. The job is spooled under a hidden name in the folder while it is
// printed; once it has ended labpdf (found beside the running program or on PATH) converts
// the spooled job with -o and that name, and with --sheet and --skip when a sheet is given, which
// puts the PDF in place when it is whole. A job that is abandoned, killed, or that labpdf
// fails on leaves no PDF.
class PdfPrinter : public PipePrinter {
 public:
  // sheet empty: the jobs on forms of continuous stock.
  PdfPrinter(std::string folder, std::string sheet, std::string skip);
  ~PdfPrinter() override;
  void EndJob() override;
  void AbandonJob() override;
  // The PDF of the current or last job; empty before the first.
  const std::string& job_path() const { return job_path_; }

 protected:
  void Send(std::string_view bytes) override;
  std::vector<std::string> JobCommand() override;

 private:
  std::string folder_, sheet_, skip_;
  std::string job_path_;
  std::string spool_path_;
  int spool_fd_ = -1;
  int jobs_ = 0;
};

// Each job printed through CUPS on QUEUE (the default queue when empty): made a PDF as
// PdfPrinter makes it, in the spool folder, then handed to lp -d QUEUE with -o
// print-scaling=none and -o media= the PDF's own page size (Letter, Legal, A4, A5, or a
// custom size in inches), so that a sheet or a document lands on the page where the PDF has
// it whatever paper the queue takes by default; the PDF is removed after. A test job is
// never sent. A queue that does
// not exist or refuses the job is a failure with lp's own message. lp is found on PATH.
class CupsPrinter : public PdfPrinter {
 public:
  CupsPrinter(std::string queue, std::string sheet, std::string skip);
  void EndJob() override;
  // A test job (alignment rows, a test line) lines up no stock on a page printer: dropped.
  void StartTestJob() override { testing_ = true; }

 protected:
  void Send(std::string_view bytes) override;
  std::vector<std::string> JobCommand() override;

 private:
  std::string queue_;
  std::string pdf_;  // the PDF being handed to lp
  bool spooled_ = false;
  bool testing_ = false;
};

// The printer the environment asks for: "|command" a PipePrinter, "pdf:FOLDER" a PdfPrinter
// and "cups:QUEUE" a CupsPrinter (both with LABELS_SHEET and LABELS_SHEET_SKIP), another
// value a FilePrinter, unset a SpoolPrinter in the folder LPT1 of the home.
std::unique_ptr<Printer> MakeHostPrinter();

}  // namespace labels
