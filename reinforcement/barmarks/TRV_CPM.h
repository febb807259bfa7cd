#pragma once
// The position manager: the per-drawing registry of everything that carries a position
// label, kept by label pair in label order, with a cursor to walk all positions. It holds
// pointers to objects that their databases own; the objects register and unregister
// themselves. Nothing of it is filed.
#include <functional>
#include <map>
#include <set>

#include "TRV_CMeshBarBase.h"
#include "trv_rein_api.h"

class TRV_CBarMark;
class TRV_CRcSLView;

// Label pairs by their texts: the label, then the sub-label.
struct TRV_CLabelOrder {
  bool operator()(const TRV_LabelPair& a, const TRV_LabelPair& b) const {
    if (a.first < b.first) return true;
    if (b.first < a.first) return false;
    return a.second < b.second;
  }
};

template <typename T>
class TRV_CPM {
  // Within a label: extracts (bar marks) first, then the others, each by address.
  struct ObjectOrder {
    bool operator()(const T* a, const T* b) const {
      const int extractA = a->isExtract();
      const int extractB = b->isExtract();
      if (extractA != extractB) return extractA > extractB;
      return std::less<const T*>()(a, b);
    }
  };
  using ObjectSet = std::set<T*, ObjectOrder>;
  using Registry = std::map<TRV_LabelPair, ObjectSet, TRV_CLabelOrder>;

 public:
  TRV_CPM() = default;
  TRV_CPM(const TRV_CPM&) = delete;
  TRV_CPM& operator=(const TRV_CPM&) = delete;

  // Registers the object under its own label pair: 1, or 0 for an empty label.
  int add(T* object) {
    const TRV_LabelPair& label = object->getLabelSubLabel();
    if (label.first.IsEmpty()) return 0;
    m_Registry[label].insert(object);
    return 1;
  }

  // Removes the object from the set of its label pair: 1, or 0 for an empty label.
  int remove(T* object) {
    const TRV_LabelPair& label = object->getLabelSubLabel();
    if (label.first.IsEmpty()) return 0;
    auto entry = m_Registry.find(label);
    if (entry != m_Registry.end()) {
      entry->second.erase(object);
      if (entry->second.empty()) m_Registry.erase(entry);
    }
    return 1;
  }

  // 1 when the object is registered under its own label pair.
  int contains(T* object) const {
    auto entry = m_Registry.find(object->getLabelSubLabel());
    return entry != m_Registry.end() && entry->second.count(object) != 0 ? 1 : 0;
  }

  // ---- cursor ----

  // The cursor on the first object of the first label; the next nextLabel or next stays
  // there.
  void start() {
    m_Label = m_Registry.begin();
    if (m_Label != m_Registry.end()) m_Object = m_Label->second.begin();
    m_bFirstStep = true;
  }

  // To the first object of the next label: 1, or 0 when there is none.
  int nextLabel() {
    if (m_Label == m_Registry.end()) return 0;
    if (m_bFirstStep) {
      m_bFirstStep = false;
      return 1;
    }
    if (++m_Label == m_Registry.end()) return 0;
    m_Object = m_Label->second.begin();
    return 1;
  }

  // To the next object (of this label, else of the next): non-zero while the cursor stands
  // on an object.
  int next() {
    if (m_Label == m_Registry.end()) return 0;
    if (m_bFirstStep) {
      m_bFirstStep = false;
      return 1;
    }
    if (++m_Object != m_Label->second.end()) return 1;
    if (++m_Label == m_Registry.end()) return 0;
    m_Object = m_Label->second.begin();
    return 1;
  }

  // The object under the cursor, after nextLabel or next answered non-zero.
  T* current() const { return *m_Object; }

 private:
  Registry m_Registry;
  typename Registry::iterator m_Label = m_Registry.end();
  typename ObjectSet::iterator m_Object{};
  bool m_bFirstStep = false;
};

// The working drawing's managers, created empty on first use; never null.
TRV_REIN_API TRV_CPM<TRV_CBarMark>* trv_RcEnginePM();
// The labelled layings without a parent view.
TRV_REIN_API TRV_CPM<TRV_CRcSLView>* trv_getNSPM();
TRV_REIN_API TRV_CPM<TRV_CMeshBarBase>* trv_getPM();
