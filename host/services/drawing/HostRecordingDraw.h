#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGi.h"
#include "AcGiCommonDraw.h"
#include "AcGiContext.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiViewport.h"
#include "HostApi.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbViewport;
class AcGiDrawable;

// Draw contexts that keep every primitive as a plain record: for tests, and as the common
// ground of the host's outputs. The contexts answer isA() with exactly AcGiWorldDraw::desc()
// and AcGiViewportDraw::desc(): they register no class of their own, because drawing code
// tells the host's contexts from capture contexts by that identity.

enum class HostDrawPrimitive {
  kPolyline,
  kPolygon,
  kCircle,                   // centre, radius, normal
  kCircleThreePoints,        // points: the three points
  kCircularArc,              // centre, radius, normal, direction = start direction, sweepAngle
  kCircularArcThreePoints,   // points: start, a point on the arc, end
  kText,
  kMesh,
  kShell,
  kXline,
  kRay,
  kWorldLine,
  // Viewport-only primitives keep the eye or device coordinates they were given.
  kPolylineEye,
  kPolygonEye,
  kPolylineDc,
  kPolygonDc,
  kRasterImageDc,
  kOwnerDrawDc,
  // Made by the renderer's context: what is drawn from a kClipBegin (points: a closed outline)
  // to its kClipEnd is clipped to the outline (HostDrawRecord::clipOutside: to what lies outside it).
  kClipBegin,
  kClipEnd
};

// The traits in force when a primitive was drawn.
struct HostDrawTraits {
  Adesk::UInt16 color = 256;
  AcCmEntityColor trueColor;
  AcDbObjectId layerId;
  AcDbObjectId lineTypeId;
  AcGiFillType fillType = kAcGiFillNever;
  AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
  double lineTypeScale = 1.0;
  double thickness = 0.0;
  Adesk::Int32 selectionMarker = 0;
  // A wipeout's mask: drawn in the picture's ground colour, whatever colour its graphics give
  // (R13 and R14 files give the black of a dark ground, which a light sheet is not).
  bool ground = false;
};

// One primitive in world coordinates (the model transforms in force applied). Circles, arcs
// and texts keep their plane: the normal follows the transformed in-plane axes, so a
// mirroring flips it and the sweep stays counter-clockwise about it. Radii scale by the
// transform's largest scale factor; a circle or arc that the transform draws out of shape (a
// block inserted with unequal scales) keeps its ellipse too. A text's height scales as its up
// direction does, its width factor and oblique angle take what the transform does across
// that (unequal scales: the Y scale gives the height, X / Y the width factor).
struct HostDrawRecord {
  HostDrawPrimitive kind = HostDrawPrimitive::kPolyline;
  bool fromViewportDraw = false;
  std::vector<AcGePoint3d> points;  // vertices; the centre of circles and arcs; a text's position
  AcGeVector3d normal;              // zero when the primitive had none
  AcGeVector3d direction;           // unit start direction of an arc, unit direction of a text
  double radius = 0.0;
  // Of a circle or arc out of shape: the images of its radius along its start direction (a
  // circle's: normal.perpVector()) and a quarter turn on, so that its points are centre +
  // ellipseX cos t + ellipseY sin t for t from 0 to the sweep. Zero while it stays round.
  AcGeVector3d ellipseX, ellipseY;
  double sweepAngle = 0.0;
  AcGiArcType arcType = kAcGiArcSimple;
  std::string text;  // the message as given (length applied), control codes unchanged
  bool raw = false;
  double height = 0.0;
  double widthFactor = 1.0;
  double oblique = 0.0;
  std::string styleName;  // text drawn with a text style
  Adesk::Int32 subEntityMarker = -1;
  Adesk::UInt32 rows = 0;     // mesh
  Adesk::UInt32 columns = 0;  // mesh
  std::vector<Adesk::Int32> faceList;  // shell
  bool clipOutside = false;            // kClipBegin: what lies outside the outline is shown
  HostDrawTraits traits;
};

// A record made in model coordinates, carried by the transform as the primitive methods carry
// what they are given; world lines and eye and device coordinates stay where they are.
HOST_API void hostPlaceRecord(HostDrawRecord& record, const AcGeMatrix3d& xform);

// The traits an entity starts drawing with: its own properties.
HOST_API HostDrawTraits hostEntityTraits(const AcDbEntity& entity);

// The traits an entity of a block draws with, from its own and the insert's (the traits in
// force where the insert draws the block, its own resolved outward through the inserts around
// it): BYBLOCK colour, linetype and lineweight take the insert's, and an entity on layer 0 (or
// on none) takes the insert's layer; the rest stays its own. An insert's BYLAYER is resolved
// through the insert's layer first, since what takes it may lie on another layer.
HOST_API HostDrawTraits hostTraitsInBlock(const HostDrawTraits& own, const HostDrawTraits& insert,
                                          const AcDbDatabase* db);
// The layer an entity of a block takes: its own, or the insert's where it lies on layer 0 (or on none).
HOST_API AcDbObjectId hostLayerInBlock(AcDbObjectId own, AcDbObjectId insert, const AcDbDatabase* db);

// The records and the model transform stack that one draw (and its nested draws) share.
class HOST_API HostDrawRecording {
 public:
  const std::vector<HostDrawRecord>& records() const { return m_records; }
  // The records, handed over; the recording is left empty.
  std::vector<HostDrawRecord> take() {
    std::vector<HostDrawRecord> taken;
    taken.swap(m_records);
    return taken;
  }
  HostDrawRecord& back() { return m_records.back(); }
  void clear();
  HostDrawRecord& add(HostDrawRecord record) {
    m_records.push_back(std::move(record));
    return m_records.back();
  }
  // The records from `from` on that keep() refuses are dropped; answers how many.
  template <typename Keep>
  std::size_t dropFrom(std::size_t from, Keep keep) {
    const auto end = std::remove_if(m_records.begin() + static_cast<std::ptrdiff_t>(from), m_records.end(),
                                    [&keep](const HostDrawRecord& r) { return !keep(r); });
    const auto dropped = static_cast<std::size_t>(m_records.end() - end);
    m_records.erase(end, m_records.end());
    return dropped;
  }

  // Each record from `from` on, given to change.
  template <typename Change>
  void changeFrom(std::size_t from, Change change) {
    for (std::size_t i = from; i < m_records.size(); ++i) change(m_records[i]);
  }

  const AcGeMatrix3d& modelToWorld() const { return m_stack.empty() ? m_identity : m_stack.back(); }
  // The model transform in force, as a drawing asks for it: what it then draws may follow
  // where it is placed, which placeAsked() tells from then on.
  const AcGeMatrix3d& placement() const {
    m_placeAsked = true;
    return modelToWorld();
  }
  bool placeAsked() const { return m_placeAsked; }
  void pushTransform(const AcGeMatrix3d& xform);
  // False when nothing was pushed: the stack then stays as it is.
  bool popTransform();
  std::size_t transformDepth() const { return m_stack.size(); }

 private:
  std::vector<HostDrawRecord> m_records;
  std::vector<AcGeMatrix3d> m_stack;  // products of everything pushed so far
  AcGeMatrix3d m_identity;
  mutable bool m_placeAsked = false;
};

class HOST_API HostRecordingTraits : public AcGiSubEntityTraits {
 public:
  // Reads of the traits an insert resolves for what its block holds (colour, layer, linetype,
  // lineweight) set insertResolvedRead: a drawing that reads one may draw differently in each
  // insert. The others an entity of a block starts with as its own.
  void setInsertResolvedRead() const { insertResolvedRead = true; }
  // An index colour replaces a true colour set before, and the other way round.
  void setColor(Adesk::UInt16 color) override {
    values.color = color;
    values.trueColor = AcCmEntityColor(color);
  }
  void setTrueColor(const AcCmEntityColor& color) override {
    values.trueColor = color;
    if (color.colorMethod() == AcCmEntityColor::kByIndex) values.color = color.colorIndex();
  }
  void setLayer(AcDbObjectId layerId) override { values.layerId = layerId; }
  void setLineType(AcDbObjectId linetypeId) override { values.lineTypeId = linetypeId; }
  void setSelectionMarker(Adesk::Int32 marker) override { values.selectionMarker = marker; }
  void setFillType(AcGiFillType type) override { values.fillType = type; }
  void setLineWeight(AcDb::LineWeight weight) override { values.lineWeight = weight; }
  void setLineTypeScale(double scale = 1.0) override { values.lineTypeScale = scale; }
  void setThickness(double thickness) override { values.thickness = thickness; }

  Adesk::UInt16 color() const override {
    setInsertResolvedRead();
    return values.color;
  }
  AcCmEntityColor trueColor() const override {
    setInsertResolvedRead();
    return values.trueColor;
  }
  AcDbObjectId layerId() const override {
    setInsertResolvedRead();
    return values.layerId;
  }
  AcDbObjectId lineTypeId() const override {
    setInsertResolvedRead();
    return values.lineTypeId;
  }
  AcGiFillType fillType() const override { return values.fillType; }
  AcDb::LineWeight lineWeight() const override {
    setInsertResolvedRead();
    return values.lineWeight;
  }
  double lineTypeScale() const override { return values.lineTypeScale; }
  double thickness() const override { return values.thickness; }

  HostDrawTraits values;
  mutable bool insertResolvedRead = false;
};

class HOST_API HostRecordingContext : public AcGiContext {
 public:
  Adesk::Boolean isPsOut() const override { return psOut; }
  Adesk::Boolean isPlotGeneration() const override { return plotGeneration; }
  AcDbDatabase* database() const override { return db; }
  bool isBoundaryClipping() const override { return boundaryClipping; }
  AcGiDrawable* drawable() const override { return currentDrawable; }

  AcDbDatabase* db = nullptr;
  bool psOut = false;
  bool plotGeneration = false;
  bool boundaryClipping = false;
  AcGiDrawable* currentDrawable = nullptr;
};

// The primitives common to world and viewport geometry, recorded into a shared recording
// with the traits in force. Nested draw differs between the two and is left to them.
template <class GeometryBase>
class HOST_API HostRecordingGeometry : public GeometryBase {
 public:
  HostRecordingGeometry(HostDrawRecording& recording, const HostRecordingTraits& traits, bool viewport)
      : m_recording(&recording), m_traits(&traits), m_viewport(viewport) {}

  void getModelToWorldTransform(AcGeMatrix3d& xform) const override;
  void getWorldToModelTransform(AcGeMatrix3d& xform) const override;
  Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xform) override;
  Adesk::Boolean pushModelTransform(const AcGeVector3d& normal) override;
  Adesk::Boolean popModelTransform() override;

  Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override;
  Adesk::Boolean circle(const AcGePoint3d& first, const AcGePoint3d& second,
                        const AcGePoint3d& third) const override;
  Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweepAngle,
                             AcGiArcType arcType = kAcGiArcSimple) const override;
  Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                             AcGiArcType arcType = kAcGiArcSimple) const override;
  Adesk::Boolean polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                          const AcGeVector3d* normal = nullptr,
                          Adesk::Int32 baseSubEntMarker = -1) const override;
  Adesk::Boolean polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const override;
  Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertexList,
                      const AcGiEdgeData* edgeData = nullptr, const AcGiFaceData* faceData = nullptr,
                      const AcGiVertexData* vertexData = nullptr,
                      bool autoGenerateNormals = true) const override;
  Adesk::Boolean shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList, Adesk::UInt32 faceListSize,
                       const Adesk::Int32* faceList, const AcGiEdgeData* edgeData = nullptr,
                       const AcGiFaceData* faceData = nullptr, const AcGiVertexData* vertexData = nullptr,
                       const resbuf* resbufs = nullptr, bool autoGenerateNormals = true) const override;
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double width, double oblique, const char* message) const override;
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      const char* message, Adesk::Int32 length, Adesk::Boolean raw,
                      const AcGiTextStyle& textStyle) const override;
  Adesk::Boolean xline(const AcGePoint3d& first, const AcGePoint3d& second) const override;
  Adesk::Boolean ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const override;
  // Recorded segment by segment: line segments as two-point polylines, arc segments as
  // arcs; coincident and point segments draw nothing.
  Adesk::Boolean pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex = 0,
                       Adesk::UInt32 numSegs = 0) const override;
  // Clip boundaries are passed through: nothing is clipped.
  Adesk::Boolean pushClipBoundary(AcGiClipBoundary* boundary) override;
  void popClipBoundary() override;
  Adesk::Boolean worldLine(const AcGePoint3d points[2]) override;

 protected:
  HostDrawRecord newRecord(HostDrawPrimitive kind) const;
  HostDrawRecord& recordPoints(HostDrawPrimitive kind, Adesk::UInt32 count, const AcGePoint3d* points,
                               bool transform) const;

  HostDrawRecording* m_recording;
  const HostRecordingTraits* m_traits;
  bool m_viewport;
};

extern template class HostRecordingGeometry<AcGiWorldGeometry>;
extern template class HostRecordingGeometry<AcGiViewportGeometry>;

class HostRecordingWorldDraw;
class HostRecordingViewportDraw;

class HOST_API HostRecordingWorldGeometry : public HostRecordingGeometry<AcGiWorldGeometry> {
 public:
  HostRecordingWorldGeometry(HostRecordingWorldDraw& owner, HostDrawRecording& recording,
                             const HostRecordingTraits& traits);
  void setExtents(AcGePoint3d*) const override {}
  // Draws the drawable's worldDraw into the same recording; traits set by it end with it.
  Adesk::Boolean draw(AcGiDrawable* drawable) const override;

 private:
  HostRecordingWorldDraw* m_owner;
};

class HOST_API HostRecordingViewportGeometry : public HostRecordingGeometry<AcGiViewportGeometry> {
 public:
  HostRecordingViewportGeometry(HostRecordingViewportDraw& owner, HostDrawRecording& recording,
                                const HostRecordingTraits& traits);
  Adesk::Boolean polylineEye(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const override;
  Adesk::Boolean polygonEye(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const override;
  Adesk::Boolean polylineDc(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const override;
  Adesk::Boolean polygonDc(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const override;
  // Recorded as the image's origin and the ends of its u and v vectors.
  Adesk::Boolean rasterImageDc(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v,
                               const AcGeMatrix2d& pixelToDc, AcDbObjectId entityId, Adesk::UInt32 imageWidth,
                               Adesk::UInt32 imageHeight) const override;
  // Recorded as the corners (left, top) and (right, bottom).
  Adesk::Boolean ownerDrawDc(Adesk::Int32 viewportNumber, Adesk::Int32 left, Adesk::Int32 top, Adesk::Int32 right,
                             Adesk::Int32 bottom, const AcGiOwnerDraw* ownerDraw) const override;
  // worldDraw of the drawable, then, when it answers false, its viewportDraw in this viewport.
  Adesk::Boolean draw(AcGiDrawable* drawable) const override;

 private:
  HostRecordingViewportDraw* m_owner;
};

// The view of a recording viewport draw: a parallel view of the target along the view
// direction, with fixed device corners and pixel size.
struct HostViewSetup {
  AcDbObjectId viewportObjectId;  // the viewport entity; null in model space
  AcGePoint3d target;
  AcGeVector3d viewDirection{0.0, 0.0, 1.0};  // from the target towards the camera
  AcGeVector3d upVector{0.0, 1.0, 0.0};
  double cameraDistance = 1.0;
  AcGePoint2d lowerLeftDc{0.0, 0.0};
  AcGePoint2d upperRightDc{1000.0, 1000.0};
  double pixelsPerUnit = 1.0;
  double linetypeScaleMultiplier = 1.0;
  double linetypeGenerationCriteria = 1.0;
};

class HOST_API HostRecordingViewport : public AcGiViewport {
 public:
  HostRecordingViewport(const HostViewSetup& setup, const HostDrawRecording& recording)
      : m_setup(&setup), m_recording(&recording) {}

  void getModelToEyeTransform(AcGeMatrix3d& xform) const override;
  void getEyeToModelTransform(AcGeMatrix3d& xform) const override;
  void getWorldToEyeTransform(AcGeMatrix3d& xform) const override;
  void getEyeToWorldTransform(AcGeMatrix3d& xform) const override;
  Adesk::Boolean isPerspective() const override { return Adesk::kFalse; }
  Adesk::Boolean doPerspective(AcGePoint3d&) const override { return Adesk::kFalse; }
  Adesk::Boolean doInversePerspective(AcGePoint3d&) const override { return Adesk::kFalse; }
  void getNumPixelsInUnitSquare(const AcGePoint3d& givenWorldPoint, AcGePoint2d& pixelArea,
                                bool includePerspective = true) const override;
  void getCameraLocation(AcGePoint3d& location) const override;
  void getCameraTarget(AcGePoint3d& target) const override { target = m_setup->target; }
  void getCameraUpVector(AcGeVector3d& upVector) const override { upVector = m_setup->upVector; }
  Adesk::Int32 viewportId() const override { return m_setup->viewportObjectId.asOldId(); }
  Adesk::Int16 acadWindowId() const override { return 0; }
  void getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const override;
  Adesk::Boolean getFrontAndBackClipValues(Adesk::Boolean& clipFront, Adesk::Boolean& clipBack, double& front,
                                           double& back) const override;
  double linetypeScaleMultiplier() const override { return m_setup->linetypeScaleMultiplier; }
  double linetypeGenerationCriteria() const override { return m_setup->linetypeGenerationCriteria; }
  // Every layer counts as visible: layer states are the renderer's business.
  Adesk::Boolean layerVisible(const AcDbObjectId&) const override { return Adesk::kTrue; }
  AcGeVector3d viewDir() const override { return m_setup->viewDirection; }

 private:
  const HostViewSetup* m_setup;
  const HostDrawRecording* m_recording;
};

// Settings both recording contexts share.
struct HostDrawSettings {
  int regenType = kAcGiStandardDisplay;  // any int: capture codes included
  bool dragging = false;
  bool abort = false;                    // what regenAbort answers
  double deviation = 0.01;
  Adesk::UInt32 isolines = 4;
};

class HOST_API HostRecordingWorldDraw : public AcGiWorldDraw {
 public:
  // With a recording given, the primitives go there (nested draws of a viewport draw);
  // otherwise into the context's own.
  explicit HostRecordingWorldDraw(HostDrawRecording* shared = nullptr);
  HostRecordingWorldDraw(const HostRecordingWorldDraw&) = delete;
  HostRecordingWorldDraw& operator=(const HostRecordingWorldDraw&) = delete;

  AcGiWorldGeometry& geometry() const override { return m_geometry; }
  AcGiGeometry* rawGeometry() const override { return &m_geometry; }
  AcGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
  AcGiRegenType regenType() const override { return static_cast<AcGiRegenType>(settings.regenType); }
  Adesk::Boolean regenAbort() const override { return settings.abort; }
  Adesk::Boolean isDragging() const override { return settings.dragging; }
  AcGiContext* context() override { return &drawContext; }
  double deviation(const AcGiDeviationType, const AcGePoint3d&) const override { return settings.deviation; }
  Adesk::UInt32 numberOfIsolines() const override { return settings.isolines; }

  HostDrawRecording& recording() { return *m_recording; }
  const std::vector<HostDrawRecord>& records() const { return m_recording->records(); }
  HostRecordingTraits& traits() { return m_traits; }
  void setRegenType(int regenType) { settings.regenType = regenType; }

  HostDrawSettings settings;
  HostRecordingContext drawContext;

 private:
  HostDrawRecording m_ownRecording;
  HostDrawRecording* m_recording;
  mutable HostRecordingTraits m_traits;
  mutable HostRecordingWorldGeometry m_geometry;
};

class HOST_API HostRecordingViewportDraw : public AcGiViewportDraw {
 public:
  HostRecordingViewportDraw();
  HostRecordingViewportDraw(const HostRecordingViewportDraw&) = delete;
  HostRecordingViewportDraw& operator=(const HostRecordingViewportDraw&) = delete;

  AcGiViewportGeometry& geometry() const override { return m_geometry; }
  AcGiGeometry* rawGeometry() const override { return &m_geometry; }
  AcGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
  AcGiRegenType regenType() const override { return static_cast<AcGiRegenType>(settings.regenType); }
  Adesk::Boolean regenAbort() const override { return settings.abort; }
  Adesk::Boolean isDragging() const override { return settings.dragging; }
  AcGiContext* context() override { return &drawContext; }
  double deviation(const AcGiDeviationType, const AcGePoint3d&) const override { return settings.deviation; }
  Adesk::UInt32 numberOfIsolines() const override { return settings.isolines; }
  AcGiViewport& viewport() const override { return m_viewport; }
  Adesk::UInt32 sequenceNumber() const override { return 0; }
  Adesk::Boolean isValidId(Adesk::Int32) const override { return Adesk::kTrue; }
  AcDbObjectId viewportObjectId() const override { return view.viewportObjectId; }

  HostDrawRecording& recording() { return m_recording; }
  const std::vector<HostDrawRecord>& records() const { return m_recording.records(); }
  HostRecordingTraits& traits() { return m_traits; }
  void setRegenType(int regenType) { settings.regenType = regenType; }
  // Draws a drawable's worldDraw into this viewport's recording, with this context's traits
  // and settings; answers the drawable's answer. Used for nested draws.
  Adesk::Boolean drawWorldPart(AcGiDrawable* drawable);

  HostDrawSettings settings;
  HostRecordingContext drawContext;
  HostViewSetup view;

 private:
  HostDrawRecording m_recording;
  mutable HostRecordingTraits m_traits;
  mutable HostRecordingViewportGeometry m_geometry;
  mutable HostRecordingViewport m_viewport;
};


// The host's draw protocol for one entity: the traits start from the entity's properties,
// then worldDraw; when that answers false and a viewport draw is given, viewportDraw once.
// Answers what worldDraw answered. A proxy entity draws its proxy graphics (true).
HOST_API Adesk::Boolean hostDrawEntity(AcDbEntity* entity, HostRecordingWorldDraw& worldDraw,
                                       HostRecordingViewportDraw* perViewport);
