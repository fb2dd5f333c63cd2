#ifndef DBACCESS_KRB5_H
#define DBACCESS_KRB5_H

#include <string>

namespace dbutils {

// Checks for and obtains a Kerberos ticket by running the client programs
// `klist` and `kinit`, found on PATH and started with an argument list (no
// shell). True exactly when the program ran and exited normally with 0.
class Krb5 {
 public:
  // `klist -s`; the identity is not used.
  static bool checkTicket(std::string krb5Id);
  // Without keytab and with identity and suffix: `kinit -f <id>@<sfx>`
  // (kinit asks for the password on the inherited terminal). Otherwise
  // `kinit -F -A -k -t <keytab> <id><sfx>`, nothing between id and suffix.
  static bool getTicket(std::string keytab, std::string krb5Id, std::string krb5IdSfx);
};

}  // namespace dbutils

#endif
