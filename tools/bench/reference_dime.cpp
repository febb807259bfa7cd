// The reference for whole-process timings of reading and of converting a DXF file: dime
// reading it into its model and, given a second file, writing the model there
// (/usr/bin/time reference_dime IN [OUT]).
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/Output.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: reference_dime IN [OUT]\n");
    return 2;
  }
  dimeInput in;
  dimeModel model;
  if (!in.setFile(argv[1]) || !model.read(&in)) {
    std::fprintf(stderr, "reference_dime: cannot read %s\n", argv[1]);
    return 1;
  }
  if (argc == 3) {
    dimeOutput out;
    if (!out.setFilename(argv[2]) || !model.write(&out)) {
      std::fprintf(stderr, "reference_dime: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  std::printf("%d records\n", model.countRecords());
  return 0;
}
