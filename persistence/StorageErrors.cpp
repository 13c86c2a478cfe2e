/*
 * Turns a result code of the compound-file layer into a fixed English sentence through one
 * stateless switch; the EStorageError constructor that takes only a code uses the result as the
 * exception's message.
 */
#include "persistence/StorageErrors.h"

#include <cstdio>

std::string StorageErrorText(HRESULT Code)
{
  switch (Code) {
  case STG_OK:
    return "The operation completed successfully.";
  case STG_E_INVALIDFUNCTION:
    return "Unable to perform requested operation.";
  case STG_E_FILENOTFOUND:
    return "The file or element could not be found.";
  case STG_E_PATHNOTFOUND:
    return "The path could not be found.";
  case STG_E_ACCESSDENIED:
    return "Access denied.";
  case STG_E_INSUFFICIENTMEMORY:
    return "There is insufficient memory available to complete operation.";
  case STG_E_WRITEFAULT:
    return "A disk error occurred during a write operation.";
  case STG_E_READFAULT:
    return "A disk error occurred during a read operation.";
  case STG_E_SHAREVIOLATION:
    return "A share violation has occurred: the file is in use.";
  case STG_E_FILEALREADYEXISTS:
    return "An element of that name already exists.";
  case STG_E_INVALIDPARAMETER:
    return "Invalid parameter error.";
  case STG_E_MEDIUMFULL:
    return "There is insufficient disk space to complete operation.";
  // ReadCompoundFile answers this when the first eight bytes are missing or differ from the
  // signature; damage found after them gives STG_E_DOCFILECORRUPT instead.
  case STG_E_INVALIDHEADER:
    return "The file is not a compound file: its header is invalid.";
  case STG_E_INVALIDNAME:
    return "The name is not a valid element name.";
  case STG_E_REVERTED:
    return "The element has been destroyed or reverted and can no longer be used.";
  case STG_E_DOCFILECORRUPT:
    return "The compound file is damaged.";
  default: {
    char text[64];
    // %X takes an unsigned value, while failure codes are negative as HRESULT. A code without a
    // case, such as 0x80030004, gives "Compound file error 80030004.", 29 characters and so within
    // the buffer.
    std::snprintf(text, sizeof text, "Compound file error %08X.", static_cast<unsigned>(Code));
    return text;
  }
  }
}
