// Result codes and the exception of the compound-file layer. The codes keep the values
// of OLE structured storage, so a stored LastError means what it meant there.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Exception.h"

using HRESULT = std::int32_t;

inline constexpr HRESULT STG_OK = 0;
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
inline constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003);
inline constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008);
inline constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001E);
inline constexpr HRESULT STG_E_SHAREVIOLATION = static_cast<HRESULT>(0x80030020);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057);
inline constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070);
inline constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FB);
inline constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FC);
inline constexpr HRESULT STG_E_REVERTED = static_cast<HRESULT>(0x80030102);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = static_cast<HRESULT>(0x80030109);

// The message text of a result code, as shown to the user.
std::string StorageErrorText(HRESULT Code);

// Hard failures of the compound-file layer: a file that cannot be opened or created,
// an operation on a stream that has no element behind it.
class EStorageError : public Exception {
public:
  EStorageError(const std::string& Message, HRESULT Code = STG_OK) : Exception(Message), FCode(Code) {}
  explicit EStorageError(HRESULT Code) : Exception(StorageErrorText(Code)), FCode(Code) {}
  HRESULT Code() const { return FCode; }

private:
  HRESULT FCode;
};
