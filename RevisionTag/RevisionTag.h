#ifndef REVISIONTAG_REVISIONTAG_H
#define REVISIONTAG_REVISIONTAG_H

// Version numbers out of revision keywords such as "$Revision: 1.3 $". The
// three functions have unmangled names; none modifies its argument.
#ifdef __cplusplus
extern "C" {
#endif

// The fourth token of the keyword split at blanks, colons and dollar signs
// ("1.3"); null when there are fewer than four tokens or no keyword. The text
// belongs to the calling thread and stays valid until its next call.
const char* RevisionTag(const char* keyword);
// The fourth and fifth tokens of the keyword split at blanks, dots, colons and
// dollar signs, read as atoi does (clamped to the int range); 0 when the
// token is missing or there is no keyword.
int RevisionMajor(const char* keyword);
int RevisionMinor(const char* keyword);

#ifdef __cplusplus
}
#endif

#endif
