// A panel outline trimmed by its edge bands: each banded edge (line type 8, its bands
// in MasKromka) is moved parallel by the bands' thickness, inward for the cutting size
// or outward for bands that add to the panel, and the neighbours are re-intersected
// so that every contour stays closed. The size reports and the flat kit copy use it.
#pragma once

class TOblBufer;

// Trims the outline elements of Obl into OblN (cleared first). Odd kak trims inward
// by applied bands, even kak outward by the bands of the other kind; 0 and 1 then add
// the allowances outward. Callers use 1 (cutting size), 0 (size with outer bands) and
// 3 (cutting size without allowances).
void UrezaliNew(const TOblBufer& Obl, TOblBufer& OblN, int kak);
// UrezaliNew with kak 1 when wnutri, else 0.
void Urezali(const TOblBufer& Obl, TOblBufer& OblN, bool wnutri);
