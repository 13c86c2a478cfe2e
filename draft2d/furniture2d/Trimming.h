// A panel outline trimmed by its edge bands: each banded edge (line type 8, its bands
// in MasKromka) is moved parallel by the bands' thickness, inward for the cutting size
// or outward for bands that add to the panel, and the neighbours are re-intersected
// so that every contour stays closed. The size reports and the flat kit copy use it.
#pragma once

class TOblBufer;

// Writes the trimmed outline of Obl into OblN, which is emptied first. With odd kak it
// trims inwards by the bands applied, with even kak outwards by the bands of the other
// kind; for 0 and 1 the allowances are then added outwards. In use: kak = 1 gives the
// cutting size, 0 the size including outer bands, 3 the cutting size with no allowances.
void UrezaliNew(const TOblBufer& Obl, TOblBufer& OblN, int kak);
// UrezaliNew with kak 1 when wnutri, else 0.
void Urezali(const TOblBufer& Obl, TOblBufer& OblN, bool wnutri);
