// OpenCASCADE's polyhedral hidden-line removal behind plain types: the independent check
// of ours in the tests and its peer in bench_hlr. It has a translation unit of its own,
// since some of its global names clash with ours.
#pragma once

#include <memory>
#include <vector>

// A box by its corners or a cylinder by its base, axis (its rims starting at XDir),
// radius and height.
struct THlrBody {
  bool Cylinder = false;
  double Min[3] = {}, Max[3] = {};
  double Base[3] = {}, Axis[3] = {}, XDir[3] = {};
  double Radius = 0, Height = 0;
};

// A segment in the projection plane.
struct THlrSegment {
  double X1, Y1, X2, Y2;
};

class THlrPeer {
public:
  // The bodies as shapes of one compound, meshed with Sides chords to a full rim.
  THlrPeer(const std::vector<THlrBody>& Bodies, int Sides);
  ~THlrPeer();
  // The algorithm's update and the shapes of the visible and hidden sharp edges and
  // outlines, for the view along -ToViewer with X the drawing's x axis.
  void Run(const double X[3], const double ToViewer[3]);
  // The same, with the segments of those shapes.
  void Segments(const double X[3], const double ToViewer[3], std::vector<THlrSegment>& Visible,
                std::vector<THlrSegment>& Hidden);

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
