// The mesh field's answer to LIST: its size, then one block per distinct laid mesh.
#include <map>
#include <vector>

#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_COStream.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"

namespace {

// Labels line up on their longest one. The module's texts are single-byte, so a label's
// length is its width in characters ("Länge" is five wide).
CString padded(const CString& label, int width) {
  CString text = label;
  for (int i = label.GetLength(); i < width; ++i) text += ' ';
  return text;
}

int widest(const std::vector<CString>& labels) {
  int width = 0;
  for (const CString& label : labels) width = std::max(width, label.GetLength());
  return width;
}

CString totalOf(const CString& what) {
  CString label;
  label.Format(trvLoadString(316, "Gesamte %s"), static_cast<const char*>(what));
  return label;
}

// The first laid mesh of each label pair, in label order.
using MeshesByLabel = std::map<TRV_LabelPair, const TRV_CMeshPlaced*>;

MeshesByLabel meshesByLabel(const TRV_CAcMeshField& field) {
  MeshesByLabel meshes;
  for (int row = 0; row < field.getSize(); ++row)
    for (int index = 0; index < field[row].getSize(); ++index) {
      const TRV_CMeshPlaced* placed = field[row][index];
      if (placed != nullptr) meshes.emplace(placed->getLabelSubLabel(), placed);
    }
  return meshes;
}

}  // namespace

void TRV_CAcMeshField::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    AcDbEntity::list();
    const CString totalWidth = totalOf(trvLoadString(1593, "Breite"));
    const CString totalLength = totalOf(trvLoadString(5111, "L\xE4nge"));
    const int headerWidth = widest({totalWidth, totalLength});
    trvBeep << "\n" << padded(totalWidth, headerWidth) << ": " << m_Width << "\n"
            << padded(totalLength, headerWidth) << ": " << m_Length << "\n\n"
            << trvLoadString(10647, "Verwendete Matten") << ": " << endl;

    const std::vector<CString> labels = {
        trvLoadString(10648, "Anzahl Matten"), trvLoadString(1224, "Position"), trvLoadString(5289, "Typ"),
        trvLoadString(299, "Tats\xE4" "chliche L\xE4nge"), trvLoadString(310, "Tats\xE4" "chliche Breite")};
    const int width = widest(labels);
    const MeshesByLabel meshes = meshesByLabel(*this);
    const CString noGroup;
    for (auto entry = meshes.begin(); entry != meshes.end(); ++entry) {
      const TRV_CMeshPlaced& placed = *entry->second;
      // Meshes equal to an earlier entry's were counted in that entry's block.
      bool counted = false;
      for (auto earlier = meshes.begin(); earlier != entry && !counted; ++earlier)
        counted = earlier->second->equal(placed) != 0;
      if (counted) continue;
      double count = placed.getRealMulti(noGroup);
      for (auto later = std::next(entry); later != meshes.end(); ++later)
        if (placed.equal(*later->second) != 0) count += later->second->getRealMulti(noGroup);
      const TRV_CMesh* mesh = placed.getMesh();
      trvBeep << "\n" << padded(labels[0], width) << ": " << setFormat("%.2f") << count << "\n"
              << padded(labels[1], width) << ": " << entry->first.first << "\n"
              << padded(labels[2], width) << ": " << (mesh != nullptr ? mesh->getType() : CString()) << "\n"
              << padded(labels[3], width) << ": " << placed.getRealLength() << "\n"
              << padded(labels[4], width) << ": " << placed.getRealWidth() << endl;
    }
  });
}
