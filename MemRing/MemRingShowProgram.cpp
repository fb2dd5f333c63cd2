// MemRingShow holds no code of its own: its main is the one of libMemRing
// (MemRingShow.cpp).
