#pragma once
// The position manager: the per-drawing registry of everything that carries a position
// label, kept by label pair in label order, with a cursor to walk all positions and an index
// of the objects of each label. It holds pointers to objects that their databases own; the
// objects register and unregister themselves. Nothing of it is filed.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "TRV_CMeshBarBase.h"
#include "trv_rein_api.h"

class TRV_CBarMark;
class TRV_CRcSLView;

// What a manager asks of its object type: the order of label pairs (a strict weak order),
// the label after a label and the first label of a sub-label, the notices of a new greatest
// label and of a label entering or leaving, and whether an object is an extract.
template <typename T>
struct TRV_CPMTraits {
  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) { return T::posSort(a, b); }
  static TRV_LabelPair nextPos(const TRV_LabelPair& pos) { return T::nextPos(pos); }
  static TRV_LabelPair firstPos(const CString& subLabel) { return T::firstPos(subLabel); }
  static void newGreatest() { T::newGreatest(); }
  static void objectAddedToPM(const T* object) { T::objectAddedToPM(object); }
  static void objectDeletedFromPM(const T* object) { T::objectDeletedFromPM(object); }
  static int isExtract(const T* object) { return object->isExtract(); }
};

// Bar marks number by the reinforcement parameters; a "-" label sorts first. Entering and
// leaving they have their bar-mark grid drawn again (the mesh-bar notices).
template <>
struct TRV_REIN_API TRV_CPMTraits<TRV_CBarMark> {
  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b);
  static TRV_LabelPair nextPos(const TRV_LabelPair& pos);
  static TRV_LabelPair firstPos(const CString& subLabel);
  static void newGreatest();
  static void objectAddedToPM(const TRV_CBarMark* object);
  static void objectDeletedFromPM(const TRV_CBarMark* object);
  static int isExtract(const TRV_CBarMark*) { return 1; }
  // Deletes the working drawing's bar-mark manager; the next request makes a new one.
  static void destroyPM();
};

// Labelled layings without a parent view number like bar marks and are never extracts.
template <>
struct TRV_REIN_API TRV_CPMTraits<TRV_CRcSLView> {
  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
    return TRV_CPMTraits<TRV_CBarMark>::posSort(a, b);
  }
  static TRV_LabelPair nextPos(const TRV_LabelPair& pos) { return TRV_CPMTraits<TRV_CBarMark>::nextPos(pos); }
  static TRV_LabelPair firstPos(const CString& subLabel) {
    return TRV_CPMTraits<TRV_CBarMark>::firstPos(subLabel);
  }
  static void newGreatest() { TRV_CPMTraits<TRV_CBarMark>::newGreatest(); }
  // The laying line's own notices (reinforcement/layings).
  static void objectAddedToPM(const TRV_CRcSLView* object);
  static void objectDeletedFromPM(const TRV_CRcSLView* object);
  static int isExtract(const TRV_CRcSLView*) { return 0; }
  // Deletes the working drawing's laying manager; the next request makes a new one.
  static void destroyPM();
};

// What a bar mark answers to the numbering: each calls the bar-mark member named beside it,
// so that the numbering's template needs no bar-mark header.
struct TRV_REIN_API TRV_CPMBarMarkHooks {
  static int isAStirrup(const TRV_CBarMark& mark);                       // isAStirrup
  static void setGridToBeRedrawn(int stirrupMesh);                       // setGridToBeRedrawnSM/RC(true)
  static int equal(const TRV_CBarMark& mark, const TRV_CBarMark& other);  // equal
  static int equal(const TRV_CBarMark& mark, const TRV_CMeshPlaced& placed);
  static int like(const TRV_CBarMark& mark, const TRV_CBarMark& other);  // like(other, 1)
  static int like(const TRV_CBarMark& mark, const TRV_CMeshPlaced& placed);
  static int getSMLong(const TRV_CBarMark& mark);                        // getSMLong
  static double getSMLength(const TRV_CBarMark& mark);                   // getSMLength
};

// The part of the manager that does not depend on the object type.
class TRV_REIN_API TRV_CPMCommon {
 protected:
  // A block is being edited in place in the working drawing: nothing is registered then.
  static int blockEditActive();
};

template <typename T>
class TRV_CPM : private TRV_CPMCommon {
  using Traits = TRV_CPMTraits<T>;
  struct LabelOrder {
    bool operator()(const TRV_LabelPair& a, const TRV_LabelPair& b) const { return Traits::posSort(a, b); }
  };
  // Within a label: extracts (bar marks) first, then the others, each by address.
  struct ObjectOrder {
    bool operator()(const T* a, const T* b) const {
      const int extractA = Traits::isExtract(a);
      const int extractB = Traits::isExtract(b);
      if (extractA != extractB) return extractA > extractB;
      return std::less<const T*>()(a, b);
    }
  };
  using ObjectSet = std::set<T*, ObjectOrder>;
  using Registry = std::map<TRV_LabelPair, ObjectSet, LabelOrder>;
  // An object with the pair it is registered under, in the order of a walk: by pair as the
  // registry orders its entries, within one entry as the entry orders its objects.
  using Member = std::pair<TRV_LabelPair, T*>;
  struct WalkOrder {
    bool operator()(const Member& a, const Member& b) const {
      if (Traits::posSort(a.first, b.first)) return true;
      if (Traits::posSort(b.first, a.first)) return false;
      return ObjectOrder()(a.second, b.second);
    }
  };
  using LabelIt = typename Registry::iterator;
  using ObjectIt = typename ObjectSet::iterator;

  // A place of the cursor; a label at the end of the registry is no place.
  struct Place {
    LabelIt label;
    ObjectIt object{};
    bool firstStep = false;
  };

 public:
  TRV_CPM() = default;
  TRV_CPM(const TRV_CPM&) = delete;
  TRV_CPM& operator=(const TRV_CPM&) = delete;

  // Registers the object under its own label pair: 1 (also while a block is edited in
  // place, when nothing is registered), or 0 for an empty label. The first object of a
  // label sends the notices. An object registered under another pair (relabelled since)
  // leaves that one first.
  int add(T* object) {
    if (blockEditActive() != 0) return 1;
    const TRV_LabelPair label = object->getLabelSubLabel();
    if (label.first.IsEmpty()) return 0;
    const auto known = m_PairOf.find(object);
    if (known != m_PairOf.end()) {
      if (known->second == label) return 1;
      unregister(object, known->second);
    }
    m_PairOf.emplace(object, label);
    m_OfLabel[label.first].emplace(label, object);
    const LabelIt entry = m_Registry.find(label);
    if (entry != m_Registry.end()) {
      entry->second.insert(object);
      return 1;
    }
    const CString greatest = getGreatestLabel();
    m_Registry[label].insert(object);
    Traits::objectAddedToPM(object);
    if (getGreatestLabel() != greatest) Traits::newGreatest();
    return 1;
  }

  // Removes the object from the set of the label pair it is registered under: 1, or 0 for
  // an empty label. The last object of a label takes the entry with it and sends the
  // notices. An unregistered object changes nothing.
  int remove(T* object) {
    const int answer = object->getLabelSubLabel().first.IsEmpty() ? 0 : 1;
    const auto known = m_PairOf.find(object);
    if (known != m_PairOf.end()) unregister(object, known->second);
    return answer;
  }

  // Registers the object again when its label pair is no longer the one it is registered
  // under (it was relabelled, or its record read again as by UNDO); an unregistered object
  // stays so.
  void relabelled(T* object) {
    const auto known = m_PairOf.find(object);
    if (known == m_PairOf.end() || known->second == object->getLabelSubLabel()) return;
    unregister(object, known->second);
    add(object);
  }

  // 1 when the object is registered under its own label pair.
  int contains(T* object) const {
    const auto known = m_PairOf.find(object);
    return known != m_PairOf.end() && known->second == object->getLabelSubLabel() ? 1 : 0;
  }

  // 1 when the object is registered under any pair.
  int isRegistered(const T* object) const { return m_PairOf.count(const_cast<T*>(object)) != 0 ? 1 : 0; }

  // Visits the objects registered under exactly this label (any sub-label), in the order in
  // which a walk with the cursor meets them, while visit answers true; the visit must not
  // register or unregister objects. The cursor stays.
  template <class Visit>
  void forEachOfLabel(const CString& label, Visit visit) const {
    const auto members = m_OfLabel.find(label);
    if (members == m_OfLabel.end()) return;
    for (const Member& member : members->second)
      if (!visit(member.second)) return;
  }

  // The first object of the pair, or with second non-zero the second; null when the pair
  // is not registered or has no such object.
  T* find(const TRV_LabelPair& label, int second) const {
    const auto entry = m_Registry.find(label);
    if (entry == m_Registry.end()) return nullptr;
    auto member = entry->second.begin();
    if (second != 0 && ++member == entry->second.end()) return nullptr;
    return *member;
  }

  // The number of objects under the pair; -1 when it is not registered.
  int countOf(const TRV_LabelPair& label) const {
    const auto entry = m_Registry.find(label);
    return entry != m_Registry.end() ? static_cast<int>(entry->second.size()) : -1;
  }

  // The first extract under the object's label pair (extracts come first); null when there
  // is none or the pair is not registered.
  T* findExtract(const T* object) const {
    const auto entry = m_Registry.find(object->getLabelSubLabel());
    if (entry == m_Registry.end()) return nullptr;
    T* first = *entry->second.begin();
    return Traits::isExtract(first) == 1 ? first : nullptr;
  }

  // The label pair the object should carry (the wanted one, else its own): that pair when
  // its first object is equal to the object; else the first label whose first object is
  // equal, then the first whose first object is alike (the object is made like it); else
  // the pair itself when it is free and labelled; else the first free label of its
  // sub-label's numbering. Only the first object of each label is compared.
  TRV_LabelPair correctLabel(T* object, const TRV_LabelPair* wanted) {
    T* model = nullptr;
    const TRV_LabelPair label = matchLabel(object, wanted, model);
    if (model != nullptr) object->makeLike(*model);
    return label;
  }

  // The pair correctLabel answers, without changing the object: model is the first object of
  // an alike label that correctLabel would make the object like, else null.
  TRV_LabelPair matchLabel(T* object, const TRV_LabelPair* wanted, T*& model) {
    model = nullptr;
    const TRV_LabelPair label = wanted != nullptr ? *wanted : object->getLabelSubLabel();
    const LabelIt entry = m_Registry.find(label);
    if (entry != m_Registry.end() && firstOf(entry)->equal(*object)) return label;
    for (LabelIt it = m_Registry.begin(); it != m_Registry.end(); ++it)
      if (firstOf(it)->equal(*object)) return it->first;
    for (LabelIt it = m_Registry.begin(); it != m_Registry.end(); ++it) {
      if (firstOf(it)->like(*object, 1)) {
        model = firstOf(it);
        return it->first;
      }
    }
    if (entry == m_Registry.end() && !label.first.IsEmpty()) return label;
    return nextFreeLabel(Traits::firstPos(label.second));
  }

  // The first pair not in use, starting with the given one. Among as many steps as there
  // are labels, plus one, a numbering that moves on finds a free one; a count mode that
  // stands still ends there with a pair in use.
  TRV_LabelPair nextFreeLabel(const TRV_LabelPair& start) const {
    TRV_LabelPair label = start;
    for (std::size_t step = 0; step <= m_Registry.size() && m_Registry.count(label) != 0; ++step)
      label = Traits::nextPos(label);
    return label;
  }

  // The label of the last key in key order; "-" when the manager is empty.
  // Walks every label pair with its objects, in the registry's order.
  template <class Visit>
  void forEachLabel(Visit visit) const {
    for (const auto& entry : m_Registry) visit(entry.first, entry.second);
  }

  CString getGreatestLabel() const { return m_Registry.empty() ? CString("-") : m_Registry.rbegin()->first.first; }

  // ---- cursor ----
  // Walk with start and then next (or nextLabel) until it answers 0, reading current after
  // each 1. Adding during a walk is not supported; removing ends a walk that stands on the
  // removed object.

  // Saves the cursor for restore, then puts it on the first object of the first label; the
  // next call of next or nextLabel stays there.
  TRV_CPM* start() {
    m_Saved = m_Cursor;
    m_Cursor.label = m_Registry.begin();
    if (m_Cursor.label != m_Registry.end()) m_Cursor.object = m_Cursor.label->second.begin();
    m_Cursor.firstStep = true;
    return this;
  }

  // To the first object of the next label: 1, or 0 when there is none.
  int nextLabel() {
    if (m_Cursor.label == m_Registry.end()) return 0;
    if (m_Cursor.firstStep) {
      m_Cursor.firstStep = false;
      return 1;
    }
    if (++m_Cursor.label == m_Registry.end()) return 0;
    m_Cursor.object = m_Cursor.label->second.begin();
    return 1;
  }

  // To the next object (of this label, else of the next): 1 while the cursor stands on an
  // object, else 0.
  int next() {
    if (m_Cursor.label == m_Registry.end()) return 0;
    if (m_Cursor.firstStep) {
      m_Cursor.firstStep = false;
      return 1;
    }
    if (++m_Cursor.object != m_Cursor.label->second.end()) return 1;
    if (++m_Cursor.label == m_Registry.end()) return 0;
    m_Cursor.object = m_Cursor.label->second.begin();
    return 1;
  }

  // The object under the cursor, after next or nextLabel answered 1.
  T* current() const { return *m_Cursor.object; }

  // Puts the cursor back where the last start found it, so that the walk that another walk
  // interrupted goes on.
  void restore() { m_Cursor = m_Saved; }

 private:
  static T* firstOf(LabelIt entry) { return *entry->second.begin(); }

  // Takes the object out of the entry of the pair it is registered under.
  void unregister(T* object, TRV_LabelPair pair) {
    m_PairOf.erase(object);
    const auto ofLabel = m_OfLabel.find(pair.first);
    if (ofLabel != m_OfLabel.end()) {
      ofLabel->second.erase(Member(pair, object));
      if (ofLabel->second.empty()) m_OfLabel.erase(ofLabel);
    }
    const LabelIt entry = m_Registry.find(pair);
    if (entry == m_Registry.end()) return;
    const ObjectIt member = entry->second.find(object);
    if (member == entry->second.end()) return;
    // A cursor on what goes ends its walk rather than keep a dead place.
    forget(m_Cursor, entry, member);
    forget(m_Saved, entry, member);
    entry->second.erase(member);
    if (!entry->second.empty()) return;
    const CString greatest = getGreatestLabel();
    forget(m_Cursor, entry);
    forget(m_Saved, entry);
    m_Registry.erase(entry);
    Traits::objectDeletedFromPM(object);
    if (getGreatestLabel() != greatest) Traits::newGreatest();
  }

  // A place on the entry (or on the member of it) becomes no place.
  void forget(Place& place, LabelIt entry) {
    if (place.label == entry) place.label = m_Registry.end();
  }
  void forget(Place& place, LabelIt entry, ObjectIt member) {
    if (place.label == entry && place.object == member) place.label = m_Registry.end();
  }

  Registry m_Registry;
  // The pair each object is registered under, and the objects of each label.
  std::unordered_map<T*, TRV_LabelPair> m_PairOf;
  std::map<CString, std::set<Member, WalkOrder>> m_OfLabel;
  Place m_Cursor{m_Registry.end()};
  Place m_Saved{m_Registry.end()};
};

// The working drawing's managers, created empty on first use; never null.
TRV_REIN_API TRV_CPM<TRV_CBarMark>* trv_RcEnginePM();
// The labelled layings without a parent view.
TRV_REIN_API TRV_CPM<TRV_CRcSLView>* trv_getNSPM();
TRV_REIN_API TRV_CPM<TRV_CMeshBarBase>* trv_getPM();
