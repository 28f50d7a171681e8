/*
 * Loads the zip and workbook libraries at run time and hands out tables of their functions. The
 * first call of Zip or Xlsx opens the library and looks its functions up by name; later calls
 * return the same table. A library or function that cannot be found ends in a Failure, so callers
 * need not test the entries looked up here for null.
 */
#include <dlfcn.h>

#include <string>

#include "core/ports/failure.h"
#include "lablist/sheet_libraries.h"

namespace labels {
namespace {

class Loaded {
 public:
  // RTLD_NOW resolves the library's own symbols here, so a missing one fails at loading and not in
  // the middle of a call.
  explicit Loaded(const char* name) : name_(name), handle_(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) Fail();
  }
  template <class Function>
  void Find(Function& function, const char* symbol) const {
    // The type comes from the table's member and is not checked against the library, so the
    // declaration there must match the real function.
    function = reinterpret_cast<Function>(::dlsym(handle_, symbol));
    if (!function) Fail();
  }

 private:
  [[noreturn]] void Fail() const {
    const char* why = ::dlerror();
    throw Failure(FailureKind::kDeviceIo, name_, why ? why : "cannot be loaded");
  }
  const char* name_;
  void* handle_;  // never closed: the functions are used until the end
};

}  // namespace

const ZipLibrary& Zip() {
  // If the lambda throws, the static stays uninitialised and the next call tries again.
  static const ZipLibrary library = [] {
    Loaded zip("libzip.so.4");
    ZipLibrary found{};
    zip.Find(found.error_init, "zip_error_init");
    zip.Find(found.error_fini, "zip_error_fini");
    zip.Find(found.source_buffer_create, "zip_source_buffer_create");
    zip.Find(found.source_free, "zip_source_free");
    zip.Find(found.open_from_source, "zip_open_from_source");
    zip.Find(found.discard, "zip_discard");
    zip.Find(found.stat_init, "zip_stat_init");
    zip.Find(found.stat, "zip_stat");
    zip.Find(found.fopen, "zip_fopen");
    zip.Find(found.fread, "zip_fread");
    zip.Find(found.fclose, "zip_fclose");
    return found;
  }();
  return library;
}

const XlsxLibrary& Xlsx() {
  static const XlsxLibrary library = [] {
    Loaded xlsx("libxlsxwriter.so.4");
    XlsxLibrary found{};
    xlsx.Find(found.workbook_new_opt, "workbook_new_opt");
    xlsx.Find(found.workbook_add_worksheet, "workbook_add_worksheet");
    xlsx.Find(found.workbook_add_format, "workbook_add_format");
    xlsx.Find(found.workbook_close, "workbook_close");
    xlsx.Find(found.workbook_free, "lxw_workbook_free");
    xlsx.Find(found.format_set_num_format, "format_set_num_format");
    xlsx.Find(found.worksheet_write_string, "worksheet_write_string");
    xlsx.Find(found.worksheet_set_column, "worksheet_set_column");
    xlsx.Find(found.strerror, "lxw_strerror");
    return found;
  }();
  return library;
}

}  // namespace labels
