/*
 * Prepares the process and the temporary code-list folder for the benchmarks, and turns a stand
 * count into a time-per-stand counter.
 */
#include "bench/po_oddelenich/PoOddelenich.h"

#include <unistd.h>

#include "forest/base/ELesObec.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/database.h"
#include "platform/ui/scripted.h"

namespace forest::bench {

void PripravModel() {
    // The static's initialiser runs on the first call alone; later calls find it done and register
    // nothing twice.
    static const bool hotovo = [] {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        platform::ui::installScripted();
        return true;
    }();
    (void)hotovo;
}

// Rate plus inversion gives time / (iterations * porostu): 20,000 stands in a 2 s iteration read
// as 0.0001 s.
benchmark::Counter NaPorost(int porostu) {
    return benchmark::Counter(static_cast<double>(porostu),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

DocasnaSlozka::DocasnaSlozka(std::string_view jmeno, std::string_view schema)
    : cesta_(std::filesystem::temp_directory_path() / (std::string(jmeno) + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(cesta_);
    std::filesystem::create_directories(cesta_);
    platform::db::Database::openFolder(cesta_)->runSchema(schema);
}

DocasnaSlozka::~DocasnaSlozka() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code chyba;
    std::filesystem::remove_all(cesta_, chyba);
}

}  // namespace forest::bench
