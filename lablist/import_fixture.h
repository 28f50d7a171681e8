// An import run for tests: the file in a fake outside, imported into B:LAB.001 of a fresh
// drive, with what it stored and printed.
#pragma once

#include <string>
#include <vector>

#include "lablist/lablist.h"
#include "lablist/outside_fixture.h"
#include "testing/test_platform.h"

namespace labels::testing {

struct Imported {
  int status;
  std::string records;
  std::string err;
  std::string out;
};

inline Imported Import(const std::string& name, const std::string& bytes, std::vector<std::string> options = {}) {
  TestPlatform test;
  FakeOutside outside;
  outside.files[name] = bytes;
  std::vector<std::string> args = {"import", name, "B:LAB.001"};
  args.insert(args.end(), options.begin(), options.end());
  int status = RunLablist(test.drives, outside, args);
  return {status, test.drives.Exists("B:LAB.001") ? test.drives.ReadAll("B:LAB.001") : "", outside.err, outside.out};
}

}  // namespace labels::testing
