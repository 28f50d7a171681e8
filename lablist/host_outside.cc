/*
 * Connects the program to the host: whole files in and out, the standard streams, scratch files
 * and text conversion. Input over the length limit ends in a Failure, and a written file has to be
 * committed as the last step. ConvertToUtf8 reports an unknown encoding or the place of the first
 * bad byte in its result instead.
 */
#include "lablist/host_outside.h"

#include <iconv.h>

#include <cerrno>

#include "core/ports/failure.h"
#include "host/bounded_read.h"
#include "host/host_streams.h"
#include "host/output_file.h"
#include "lablist/host_scratch_file.h"

namespace labels {

std::string HostOutside::ReadFile(const std::string& path) {
  // A FIFO is a way to hand over a file (a shell's <(...)); a device is none.
  BoundedRead read = ReadBounded(path, kLongestOutsideFile, FifoRule::kAllowed);
  if (read.longer)
    throw Failure(FailureKind::kDeviceIo, path == "-" ? "standard input" : path,
                  "longer than " + std::to_string(kLongestOutsideFile) + " bytes");
  return std::move(read.bytes);
}

void HostOutside::WriteFile(const std::string& path, std::string_view bytes) {
  if (path == "-") {
    HostStreams().Print(bytes);
    return;
  }
  OutputFile file(path);
  file.Write(bytes);
  file.Commit();
}

void HostOutside::Print(std::string_view text) { HostStreams().Print(text); }

void HostOutside::Complain(std::string_view text) { HostStreams().Complain(text); }

Converted HostOutside::ConvertToUtf8(std::string_view bytes, const std::string& encoding) {
  Converted converted;
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    converted.known = false;
    return converted;
  }
  // iconv takes a pointer to non-const input, and bad_at is measured from the start of this copy.
  std::string in(bytes);
  char* in_at = in.data();
  size_t in_left = in.size();
  char block[1 << 16];
  for (;;) {
    char* out_at = block;
    size_t out_left = sizeof block;
    // Empty input goes in as a null pointer, which asks iconv to reset its state; that succeeds
    // and the loop ends.
    size_t result = iconv(cd, in_left ? &in_at : nullptr, &in_left, &out_at, &out_left);
    // Saved at once, as the append below may change errno.
    int error_number = errno;
    converted.text.append(block, static_cast<size_t>(out_at - block));
    if (result != static_cast<size_t>(-1) && in_left == 0) {
      out_at = block;
      out_left = sizeof block;
      iconv(cd, nullptr, nullptr, &out_at, &out_left);  // the shift state's end
      converted.text.append(block, static_cast<size_t>(out_at - block));
      break;
    }
    // E2BIG means that the 64 KiB block is full, so the loop goes round for the rest. Another
    // error leaves in_at at the sequence that failed.
    if (result == static_cast<size_t>(-1) && error_number != E2BIG) {
      converted.bad_at = static_cast<size_t>(in_at - in.data());
      break;
    }
  }
  iconv_close(cd);
  return converted;
}

std::string HostOutside::ThroughScratchFile(const std::function<std::string(const std::string& path)>& write,
                                            const std::function<bool(std::string_view bytes)>& whole) {
  return BytesThroughScratchFile(write, whole);
}

}  // namespace labels
