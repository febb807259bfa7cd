// The reference for whole-process timings of `cadhost info` on a DXF file: dxflib parsing it
// and counting its entities, as a program of its own (/usr/bin/time reference_dxflib FILE).
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>

namespace {

class Counter : public DL_CreationAdapter {
 public:
  long entities = 0;
  void addLine(const DL_LineData&) override { ++entities; }
  void addArc(const DL_ArcData&) override { ++entities; }
  void addCircle(const DL_CircleData&) override { ++entities; }
  void addText(const DL_TextData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addPoint(const DL_PointData&) override { ++entities; }
  void addInsert(const DL_InsertData&) override { ++entities; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reference_dxflib FILE\n");
    return 2;
  }
  Counter counter;
  DL_Dxf dxf;
  if (!dxf.in(argv[1], &counter)) {
    std::fprintf(stderr, "reference_dxflib: cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("%ld entities\n", counter.entities);
  return 0;
}
