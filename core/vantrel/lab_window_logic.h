// The handlers of the lab's windows beside the simulator, bound by both
// shells from one table: "Measure the load" takes its reading from the
// simulator and computes as its fields are left; the sweep's window says
// what its plot shows and offers its rows under one file name.
#pragma once

#include "midend/controls.h"
#include "midend/form_model.h"
#include "measure_load.h"
#include "sweep.h"

#include <string>

namespace vantrel {

class VantrelLogic;

// "Measure the load": its form model's logic and the simulator it reads.
class MeasureWindowLogic {
public:
    MeasureWindowLogic(common::FormModel& form, const VantrelLogic& simulator);
    MeasureLoadLogic& logic() { return logic_; }

    // The probe's reading as the simulator shows it now.
    void TakeReadingClick();
    // The reading off a sweep recorded now.
    void FromSweepClick();
    // A field of the reading left: the results from the fields as they stand.
    void FieldLostFocus();

private:
    MeasureLoadLogic logic_;
    const VantrelLogic& simulator_;
};

// Its handlers; Hand over and Close are each shell's own.
inline constexpr common::HandlerRow<MeasureWindowLogic> kMeasureHandlers[] = {
    {loadform::id::TakeReading, common::Event::Click, &MeasureWindowLogic::TakeReadingClick},
    {loadform::id::FromSweep, common::Event::Click, &MeasureWindowLogic::FromSweepClick},
    {loadform::id::SwrAtMinimum, common::Event::LostFocus, &MeasureWindowLogic::FieldLostFocus},
    {loadform::id::MinimumAt, common::Event::LostFocus, &MeasureWindowLogic::FieldLostFocus},
    {loadform::id::LoadAt, common::Event::LostFocus, &MeasureWindowLogic::FieldLostFocus},
    {loadform::id::FrequencyAt, common::Event::LostFocus, &MeasureWindowLogic::FieldLostFocus},
};

// What a screen reader says the sweep's plot shows: its read-off lines, one a line.
std::string sweepDescription(const Sweep& sweep);
// The file the sweep's rows are offered under.
inline constexpr const char* kSweepCsvFile = "vantrel-sweep.csv";

}  // namespace vantrel
