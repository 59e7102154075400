#pragma once
// A fresh examination window with a host that answers every message box at
// once and writes down what the rules asked of it.

#include "exam/examination.h"
#include "exam/recording_host.h"

#include <vector>

struct CountingHost : exam::RecordingHost {
    exam::WaitEnds effectStep(exam::Effect effect) override
    {
        effects.push_back(effect);
        if (effect == exam::Effect::BannerMove)
            bannerTops.push_back(banner ? banner->top : 0);
        return exam::WaitEnds::Now;
    }
    int count(exam::Effect effect) const
    {
        int n = 0;
        for (const exam::Effect e : effects)
            n += e == effect;
        return n;
    }
    void clearAll()
    {
        clearEventLog();
        effects.clear();
        bannerTops.clear();
    }
    const exam::Image *banner = nullptr;
    std::vector<exam::Effect> effects;
    std::vector<int> bannerTops; // the banner's Top at each step of its fall
};

struct ExamFixture {
    CountingHost host;
    exam::Examination exam{host};
    exam::ExamState &s = exam.mutableState();

    ExamFixture() { host.banner = &s.failureBanner; }

    // はじめから, then 確認 until level n is armed, passing each level below
    // it with a forced full DEL gauge.
    void armLevel(int level)
    {
        if (!s.startOver.enabled)
            failByBall1(); // the menus open only after a failure
        exam.click(exam::Control::StartOver);
        for (int l = 1; l < level; ++l) {
            exam.click(exam::Control::Confirm);
            s.delGauge.width = 2512;
            exam.click(exam::Control::Erase);
        }
        exam.click(exam::Control::Confirm);
        host.clearAll();
    }

    // Puts ball 1 one step before the examinee and lets it step in.
    void failByBall1()
    {
        s.ball1.left = 2100;
        s.ball1.top = 3540;
        s.ball1Sideways = exam::Sideways::Right;
        s.ball1Vertical = exam::Vertical::Down;
        s.ceiling.top = -240;
        exam.tick(exam::TimerId::Ball1);
    }

    // はじめから is usable during play only after a failure and a retry.
    void failAndRetry()
    {
        failByBall1();
        exam.click(exam::Control::Retry);
        exam.click(exam::Control::Confirm);
        host.clearAll();
    }

    // Delivers n ticks of one timer; returns how many were delivered.
    int ticks(exam::TimerId timer, int n)
    {
        int delivered = 0;
        for (int i = 0; i < n; ++i)
            delivered += exam.tick(timer);
        return delivered;
    }
};
