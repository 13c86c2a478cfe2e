// The pairs of elements, one of each of two outlines, that come near each other: every
// pair whose boxes meet, by one grid of counted cells over the region both cover; for
// lines, also by bands of heights rather than by boxes. Where many long lines lie side by side
// at a slant (the teeth of a fine star), their boxes meet by the hundred while the
// lines keep apart, and a grid of boxes offers every such pair; the bands offer about
// the pairs that meet.
#pragma once

#include "geometry/ContourIndex.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

class TNearPairs {
public:
  // Finds every pair of a line of Red and a line of Blue (nil slots passed over) that
  // come within Reach of each other and whose boxes meet (RedBoxes and BlueBoxes: one
  // box an element of each list), and perhaps a few more whose boxes meet (of two lines
  // wholly beside each other beyond Reach, some are left out).
  // False, with nothing found, when an element is not a line or not finite, when two
  // lines of one list cross, or when the search would file more than Budget lines into
  // its bands: the grid of boxes answers those.
  bool Find(const T2DElemList& red, const std::vector<TElemBox>& redBoxes, const T2DElemList& blue,
            const std::vector<TElemBox>& blueBoxes, double reach, size_t budget);

  enum class EBoxPairs { Found, Crowded, NotFinite };
  // Every pair of a box of Red and a box of Blue that meet; NotFinite, with nothing
  // found, when a box is not finite. With CrowdedFrom, Crowded (nothing found) when 64
  // boxes of Red spread over the list meet that many boxes of Blue each on average.
  EBoxPairs FindMeetingBoxes(const std::vector<TElemBox>& redBoxes, const std::vector<TElemBox>& blueBoxes,
                             int crowdedFrom = 0);
  // The same with the extents of the finite boxes already told (each holding its boxes).
  EBoxPairs FindMeetingBoxes(const std::vector<TElemBox>& redBoxes, const TElemBox& redExtent,
                             const std::vector<TElemBox>& blueBoxes, const TElemBox& blueExtent, int crowdedFrom);

  // The elements of Blue found near element I of Red, ascending; and the other way round.
  std::span<const int> NearRed(int i) const { return Slice(FRedStart, FOfRed, i); }
  std::span<const int> NearBlue(int j) const { return Slice(FBlueStart, FOfBlue, j); }

  size_t Count() const { return FOfRed.size(); }

  // Leaves out the pairs for which Apart(red, blue) holds; the others keep their order.
  template <class Apart>
  void LeaveOut(Apart apart)
  {
    size_t kept = 0;
    for (size_t r = 0; r + 1 < FRedStart.size(); ++r) {
      const size_t from = kept;
      for (int k = FRedStart[r]; k < FRedStart[r + 1]; ++k) {
        const int b = FOfRed[static_cast<size_t>(k)];
        if (!apart(static_cast<int>(r), b)) {
          FOfRed[kept++] = b;
        }
      }
      FRedStart[r] = static_cast<int>(from);
    }
    if (FRedStart.empty()) {
      return;
    }
    FRedStart.back() = static_cast<int>(kept);
    FOfRed.resize(kept);
    IndexBlues(FBlueStart.size());
  }

private:
  // Groups Pairs (red, blue) both ways round, each pair once, leaving out those whose
  // boxes miss.
  void Group(std::vector<std::pair<int, int>>& pairs, const std::vector<TElemBox>& redBoxes,
             const std::vector<TElemBox>& blueBoxes);
  // The red boxes sampled for crowding, and the cells a filed box may take on average
  // before the sample is asked ahead of the grid.
  static constexpr size_t CrowdSamples = 64;
  static constexpr size_t ManyCellsABox = 3;
  static bool SampleCrowds(const std::vector<TElemBox>& redBoxes, const TElemBox& both,
                           const std::vector<TElemBox>& blueBoxes, const std::vector<int>& filed, int crowdedFrom);
  // The pairs of each blue from those of the reds (Starts: one more than the blues).
  void IndexBlues(size_t starts);

  static std::span<const int> Slice(const std::vector<int>& start, const std::vector<int>& of, int i)
  {
    const auto at = static_cast<size_t>(i);
    if (at + 1 >= start.size()) {
      return {};
    }
    return {of.data() + start[at], static_cast<size_t>(start[at + 1] - start[at])};
  }

  std::vector<int> FRedStart, FOfRed, FBlueStart, FOfBlue;
};
