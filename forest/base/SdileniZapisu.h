#pragma once
// The shared-write lock of a forest set stored in a model file: several
// computers may open the same set while only one of them writes it.
//
// The lock is a small INI file beside the model file, named after it with the
// extension ".UZI" ("D:\data\HsMrv.Vmr" -> "D:\data\HsMrv.UZI"), holding in
// section "Sdileni", key "Prave_uziva" the network name of the computer that
// holds the write right, or "nikdo".  Other programs read this file, so its
// form stays as it is.
//
// Taking the lock is one step: the holder is read and this computer's name
// written while a record lock on a hidden companion file (".<lock
// name>.lck", never removed) is held, so two programs of the suite that try
// at once cannot both take it.  The kernel drops a record lock when its
// program ends, so no companion lock is left stale.  A holder written by a
// program that ended without giving the right up stays in the INI file until
// the next computer that asks takes it over by the user's choice.
//
// TLesniMnozina::SetPouzeCteni and UvolniSdileni (ELesObec.h) use it.
#include <chrono>
#include <string>
#include <string_view>

namespace forest {

// The holder value of a free lock.
inline constexpr std::string_view ZamekVolny = "nikdo";

// The lock file of a model file (a Windows or native path): the path up to
// the last '.' of its file name, then ".UZI"; with no '.' in the file name
// the whole path and ".UZI".  A '.' in a folder name counts for nothing.
std::string JmenoSouboruZamku(std::string_view adresaVmru);

// The holder named in the lock file; "nikdo" when the file, the section or
// the key is missing.  Errors of the file rise to the caller.
std::string CtiDrziteleZamku(std::string_view souborZamku);
void ZapisDrziteleZamku(std::string_view souborZamku, std::string_view drzitel);

// Exclusive access to one lock file among the programs of the suite (and
// among the sets of one program) for the time the object lives.  Waits up to
// the given time for a holder of the access to finish, then raises
// std::runtime_error naming the lock file.
class PristupKZamku {
public:
    explicit PristupKZamku(std::string_view souborZamku);
    ~PristupKZamku();
    PristupKZamku(const PristupKZamku&) = delete;
    PristupKZamku& operator=(const PristupKZamku&) = delete;

    // How long a new access waits (10 seconds unless changed).
    static void NastavCekani(std::chrono::milliseconds cekani);

private:
    int fd_ = -1;
};

// Under exclusive access: when the lock is free or held by `pocitac`, writes
// `pocitac` as the holder and answers true; otherwise leaves the file
// unchanged and answers false.  `drzitel` receives the holder that was read.
bool ZaberZamek(std::string_view souborZamku, std::string_view pocitac, std::string& drzitel);
// Under exclusive access: writes "nikdo" when `pocitac` holds the lock;
// answers whether it did.
bool UvolniZamek(std::string_view souborZamku, std::string_view pocitac);

}  // namespace forest
