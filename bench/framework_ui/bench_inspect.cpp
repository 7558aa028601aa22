// The inspection windows on the offscreen platform, each beside a baseline
// doing the same work with Qt alone or without the window:
//   - expanding a node of 100,000 members in the model explorer with the list
//     pane in report style (tree nodes, list rows with one property column),
//     beside filling a plain QTreeWidget with the same names and texts;
//   - 100,000 progress positions reported by a tool and delivered to the
//     main tool, with the progress monitor's window shown, beside the same
//     reports with no monitor.
// The ratios are printed as counters of the second benchmark of each pair.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/E_type.h"
#include "framework/Framework.h"
#include "framework/ProgressMonitor.h"
#include "framework/Worlds.h"
#include "framework/e_ElementModel.h"
#include "framework/e_SysReg.h"
#include "framework/ui/Explorer.h"
#include "framework/ui/FrameworkUi.h"
#include "framework/ui/ProgressForms.h"
#include "platform/ui/qt/qt_backend.h"

namespace {

// Measures two pairs of benchmarks, in which the baseline runs first and leaves its mean time in
// baselineSeconds for its partner to divide by. The explorer pair shares one Model, built on first
// use and kept until main drops it. The progress pair builds a world of its own for each benchmark
// and leaves no current world behind, so it has to stay registered after the explorer pair. Both
// pairs keep their own clock beside the library's, so that the ratios cover just the filling or
// the reporting.
constexpr int kMembers = 100'000;
constexpr int kPositions = 100'000;

// Slot 0 belongs to the explorer pair, slot 1 to the progress pair. Zero means that the baseline
// has not run, for example because of a filter, and the partner then prints no ratio.
double& baselineSeconds(int which) {
    static double seconds[2] = {0, 0};
    return seconds[which];
}

struct Model {
    std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
    TOwnerEntity* root = new TOwnerEntity("Koren");
    TOwnerEntity* big = new TOwnerEntity("Velky");

    Model() {
        SetWorld(world.get());
        TRegisterClassModels* models = world->GetSystemRegister()->ClassModels();
        // The settings after each SetNewClassName go to the class just named, so the order
        // matters: the subclass belongs to TOwnerEntity and the column to TStringElement.
        models->SetNewClassName("TOwnerEntity");
        models->ActualClassModel()->SubClass = "TStringElement";
        models->SetNewClassName("TStringElement");
        auto* column = new TPropertyModel("Value");
        column->Value = "Hodnota";
        models->ActualClassModel()->PropertyModels()->AddElement(column);
        for (int i = 0; i < kMembers; ++i) {
            auto* text = new TStringElement("hodnota " + std::to_string(i));
            text->SetName("Prvek " + std::to_string(i));
            big->AddElement(text);
        }
        root->AddElement(big);
        world->GetObjectModel()->AddElement(root);
    }
    // Runs before the member world is destroyed, so the current world does not point to a freed
    // object.
    ~Model() { SetWorld(nullptr); }
};

// Kept apart from model() so that main can destroy the model without creating it. A plain static
// object would live until after main, and so outlast the QApplication.
std::unique_ptr<Model>& modelHolder() {
    static std::unique_ptr<Model> m;
    return m;
}

Model& model() {
    if (!modelHolder()) modelHolder() = std::make_unique<Model>();
    return *modelHolder();
}

void BM_PlainTreeWidget(benchmark::State& state) {
    TEntity* big = model().big;
    double seconds = 0;
    for (auto _ : state) {
        QTreeWidget tree;
        tree.setColumnCount(2);
        // Lets Qt take one row height for all rows instead of measuring each.
        tree.setUniformRowHeights(true);
        const auto start = std::chrono::steady_clock::now();
        QList<QTreeWidgetItem*> items;
        items.reserve(kMembers);
        for (TElement* member : big->Members()) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, QString::fromStdString(member->GetName()));
            // The cast holds because Model puts nothing but TStringElement objects into big.
            item->setText(1, QString::fromStdString(static_cast<TStringElement*>(member)->Value()));
            items.append(item);
        }
        tree.addTopLevelItems(items);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The tree owns the items by now, and deleting 100,000 of them is not part of the filling.
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
    baselineSeconds(0) = seconds / static_cast<double>(state.iterations());
}

void BM_ExplorerExpandReport(benchmark::State& state) {
    Model& m = model();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto explorer = std::make_unique<TExplorer>();
        TExplorerForm* form = explorer->Form();
        form->SetListStyle(TExplorerForm::ListStyle::Report);
        form->SetRoot(m.root);
        QTreeWidgetItem* top = form->TreeView->topLevelItem(0);
        top->setExpanded(true);
        // Only big was added to the root element, so the first child is its node.
        QTreeWidgetItem* bigNode = top->child(0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // Expanding the node and selecting it (which fills the report list).
        bigNode->setExpanded(true);
        form->TreeView->setCurrentItem(bigNode);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Checks both panes, the tree node and the report list; a ratio from a partly filled
        // window would mean nothing.
        if (form->ListModel->rowCount() != kMembers || bigNode->childCount() != kMembers)
            state.SkipWithError("the node was not filled");
        state.PauseTiming();
        explorer.reset();
        state.ResumeTiming();
    }
    const double ours = seconds / static_cast<double>(state.iterations());
    if (baselineSeconds(0) > 0) state.counters["ratio_to_plain_tree"] = ours / baselineSeconds(0);
}

// Hands the progress messages to its monitor when it has one.
class BenchMainTool : public TTechnology {
public:
    bool withMonitor = false;
    // A weak reference, since the monitor is handed to AddTool. Once it is empty, the next
    // progress message creates a new monitor.
    fw::Weak<TProgressMonitor> monitor;
    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        TTechnology::HandleMessage(message, handled);
        if (handled || !message) return;
        const std::int32_t code = message->GetMessage();
        // Set with and without a monitor, so what the base class leaves over counts as handled in
        // both runs and they differ only in the monitor's work.
        handled = true;
        // The range test relies on the progress codes lying together between ProgressBegin and
        // ProgressText.
        if (!withMonitor || code < fw::msg::ProgressBegin || code > fw::msg::ProgressText) return;
        if (!monitor) {
            monitor = new TProgressMonitor;
            AddTool(monitor.get());
        }
        monitor->HandleMessage(message, handled);
    }
    void HandleToolFinished(TVamirMessage*& message, bool& handled) override {
        if (message->GetSender() == monitor.get()) monitor.reset();
        handled = true;
    }
};

// The same loop serves both runs; which = 1 stores the mean as the baseline and which = 2 divides
// by it.
void reportPositions(benchmark::State& state, bool withMonitor, int which) {
    auto world = std::make_unique<TWorld>();
    SetWorld(world.get());
    auto* main = new BenchMainTool;
    main->withMonitor = withMonitor;
    world->SetMainTool(main);
    world->InstallApplicationHooks();
    double seconds = 0;
    for (auto _ : state) {
        TTool tool("Proces");
        tool.BeginProgress("Zpracování", 0, kPositions);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPositions; ++i) {
            tool.ReportProgress(i);
            // Events are processed after reports 0, 100, 200 and so on, 1,000 times in a pass,
            // with or without a monitor.
            if (i % 100 == 0) platform::ui::processEvents();
        }
        // Clears what the last 99 reports may have left waiting, so that their delivery still
        // falls within the measured time.
        platform::ui::processEvents();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Has to come before EndProgress, because HandleToolFinished drops the reference when the
        // monitor finishes.
        if (withMonitor && !main->monitor) state.SkipWithError("no monitor");
        tool.EndProgress();
        platform::ui::processEvents();
    }
    world.reset();
    SetWorld(nullptr);
    const double mean = seconds / static_cast<double>(state.iterations());
    if (which == 1) baselineSeconds(1) = mean;
    if (which == 2 && baselineSeconds(1) > 0) state.counters["ratio_to_no_monitor"] = mean / baselineSeconds(1);
}

void BM_ProgressWithoutMonitor(benchmark::State& state) { reportPositions(state, false, 1); }
void BM_ProgressWithMonitor(benchmark::State& state) { reportPositions(state, true, 2); }

// Benchmarks run in the order of registration, so each baseline must stand before its partner.
BENCHMARK(BM_PlainTreeWidget)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExplorerExpandReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProgressWithoutMonitor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProgressWithMonitor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which reads the variable when constructed. The final 0 keeps
    // a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    fw::registerFrameworkUi();
    platform::ui::installQtBackend();
    fw::installQtProgressMonitor();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modelHolder().reset();  // before the application goes
    return 0;
}
