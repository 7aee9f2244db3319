// The page's control panel, beside the canvas: the desktop panel's readouts,
// controls, timeline, live changes, bug inspector and charts, all read from
// the program's panel feed (web/web_panel.cpp) and worked through its actions;
// and the picture's zoom, pan, hover tip and click, as in the desktop window.
// It reads the world only from the browser's turns, which come between ticks.
'use strict';

window.createVantrelPanel = env => {
  const $ = id => document.getElementById(id);
  const body = document.body;
  const screen = env.screen;
  const native = env.native;

  const kTurnColours = ['#1b9e77', '#d95f02', '#7570b3', '#e7298a', '#66a61e', '#e6ab02'];
  const kTurnNames = ['ahead', '60 left', '120 left', 'back', '120 right', '60 right'];
  const kPopulation = '#78c8ff';
  const kFood = '#c878ff';
  const kMessageMs = 6000;
  // A world at full speed gets the browser's turns for its frames only: the
  // panel, whose every change the browser must lay out and paint in them,
  // then shows its readouts ten times a second and its charts twice; a held
  // or paced world, every frame and four times a second.
  const kReadoutsEveryMs = { running: 100, watched: 0 };
  const kChartEveryMs = { running: 500, watched: 250 };
  let lastReadoutMs = -Infinity;

  let feed = null;        // the feed's state as last read
  let layout = null;      // where the history's fields lie, per program
  let views = null;       // typed views over the program's memory
  let staleSerial = -1;   // the world before the screen opened: until the feed has a newer one, no readouts
  let ownSaid = null;     // the page's own latest message {text, failed, at}
  let feedSaidSerial = 0, feedSaidAt = 0;
  let lastChartMs = -Infinity, chartKey = '';

  const thousands = v => Math.round(v).toLocaleString('en-US');
  const setText = (element, text) => { if (element.textContent !== text) element.textContent = text; };
  const module = () => env.module();

  // ------------------------------------------------------------ the feed's memory

  function viewsFor(m) {
    if (!layout) layout = JSON.parse(m.UTF8ToString(m._WebFeedLayout()));
    if (!views || views.buffer !== m.HEAPU8.buffer) {
      const buffer = m.HEAPU8.buffer;
      views = { buffer, i32: new Int32Array(buffer), f64: new Float64Array(buffer), u8: m.HEAPU8 };
    }
    return views;
  }

  const int32 = byte => views.i32[byte >> 2];
  const int64 = byte => (views.i32[byte >> 2] >>> 0) + views.i32[(byte >> 2) + 1] * 4294967296;
  const float64 = byte => views.f64[byte >> 3];

  // One FeedSample at its address.
  function sampleAt(byte) {
    const s = layout.sample;
    const turn = [], gene = [];
    for (let k = 0; k < 6; ++k) {
      turn.push(float64(byte + s.turn + 8 * k));
      gene.push(float64(byte + s.gene + 8 * k));
    }
    return {
      tick: int64(byte + s.tick), population: int32(byte + s.population), fissions: int64(byte + s.fissions),
      died: int64(byte + s.died), generation: int32(byte + s.generation), extinctions: int64(byte + s.extinctions),
      food: int32(byte + s.food), alive: views.u8[byte + s.alive] !== 0, gene, turn,
    };
  }

  // The recent stretch, oldest first.
  function recentSamples() {
    const r = layout.recentArray, base = layout.recent;
    const first = int32(base + r.first), count = int32(base + r.count);
    const samples = [];
    for (let i = 0; i < count; ++i) samples.push(sampleAt(base + r.samples + ((first + i) % r.size) * layout.sample.size));
    return samples;
  }

  // The whole run's buckets: their start, bands and first sample.
  function runBuckets() {
    const r = layout.runArray, b = layout.bucket, base = layout.run;
    const count = int32(base + r.count), fromTick = int64(base + r.fromTick), width = int64(base + r.width);
    const buckets = [];
    for (let i = 0; i < count; ++i) {
      const at = base + r.buckets + i * b.size;
      buckets.push({
        start: fromTick + i * width,
        populationLow: int32(at + b.populationLow), populationHigh: int32(at + b.populationHigh),
        foodLow: int32(at + b.foodLow), foodHigh: int32(at + b.foodHigh), first: sampleAt(at + b.first),
      });
    }
    return { buckets, width, fromTick };
  }

  // ------------------------------------------------------------ controls

  const kTopExponent = 6, kUnlimited = 6.3;
  const capFor = exponent =>
    exponent > kTopExponent + 0.05 ? 0 : Math.min(1000000, Math.max(1, Math.round(10 ** exponent)));
  const paceLabel = cap => (cap <= 0 ? 'full speed' : `at most ${cap} ticks/s`);
  let speedDragging = false;

  function pace(cap) {
    module()._WebPace(cap);
    setText($('speed-label'), paceLabel(cap));
    $('speed').value = cap <= 0 ? kUnlimited : Math.log10(cap);
  }

  const speed = $('speed');
  speed.addEventListener('input', () => {
    speedDragging = true;
    const cap = capFor(Number(speed.value));
    module()._WebPace(cap);
    setText($('speed-label'), paceLabel(cap));
  });
  speed.addEventListener('change', () => { speedDragging = false; env.focus(); });

  function button(id, action) {
    $(id).addEventListener('click', () => {
      if (!env.live()) return;
      action();
      refresh(true);
      env.focus();
    });
  }
  button('step', () => module()._WebStep());
  button('watch', () => pace(layout.watch));
  button('full-speed', () => pace(0));
  button('new-world', () => module()._WebNewWorld(1));
  button('new-seed', () => module()._WebNewWorld(0));
  button('export', exportCsv);
  button('fit', () => { view.zoom = 0; env.redraw(); });
  button('zoom-in', () => zoomBy(1, screen.width / 2, screen.height / 2));
  button('zoom-out', () => zoomBy(-1, screen.width / 2, screen.height / 2));

  // The desktop's Export CSV: the two files written by the feed, downloaded from the program's file system.
  function exportCsv() {
    const m = module();
    const said = m.UTF8ToString(m._WebExportCsv());
    if (said.startsWith('!')) { say(`not written: ${said.slice(1)}`, true); return; }
    const names = said.split('\t');
    for (const name of names) {
      const bytes = m.FS.readFile(name);
      m.FS.unlink(name);
      env.download(new Blob([bytes], { type: 'text/csv' }), name);
    }
    say(`wrote ${names.join(' and ')}`, false);
  }

  // The timeline: the slider goes to a tick when let go, the jumps at once.
  const timeline = $('t-slider');
  let timelineDragging = false;
  timeline.addEventListener('input', () => {
    timelineDragging = true;
    setText($('t-label'), 'tick ' + thousands(Number(timeline.value)));
  });
  timeline.addEventListener('change', () => {
    timelineDragging = false;
    if (env.live() && feed && Number(timeline.value) !== feed.timeline.tick) module()._WebGoToTick(Number(timeline.value));
    env.focus();
  });
  for (const jump of document.querySelectorAll('#timeline .jumps button')) {
    jump.addEventListener('click', () => {
      if (!env.live() || !feed) return;
      module()._WebGoToTick(feed.timeline.tick + Number(jump.dataset.by));
      env.focus();
    });
  }

  // The live change being made, until Apply; taken from the world while none is.
  const edit = { editing: false, standard: 0, multiplier: 0, rate: 0 };
  for (const stepper of document.querySelectorAll('#steer .stepper')) {
    for (const by of [-10, -1, 1, 10]) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = by > 0 ? '+' + by : String(by);
      b.addEventListener('click', () => {
        const name = stepper.dataset.name;
        edit[name] = Math.min(Number(stepper.dataset.high), Math.max(Number(stepper.dataset.low), edit[name] + by));
        edit.editing = true;
        showSteer();
      });
      stepper.append(b);
    }
  }
  $('apply').addEventListener('click', () => {
    if (!env.live()) return;
    module()._WebChangeReplenishment(edit.standard, edit.multiplier, edit.rate);
    edit.editing = false;
    env.focus();
  });
  $('undo').addEventListener('click', () => { edit.editing = false; showSteer(); env.focus(); });

  function showSteer() {
    if (!feed) return;
    const r = feed.readout;
    if (!edit.editing) Object.assign(edit, { standard: r.standard, multiplier: r.multiplier, rate: r.rate });
    for (const stepper of document.querySelectorAll('#steer .stepper'))
      setText(stepper.querySelector('output'), String(edit[stepper.dataset.name]));
    $('apply').disabled = edit.standard === r.standard && edit.multiplier === r.multiplier && edit.rate === r.rate;
  }

  // On a touch screen, two buttons stand for the keys: any key (the statistics page) and Esc.
  const touch = () => body.classList.add('touch');
  if (window.matchMedia?.('(any-pointer: coarse)').matches) touch();
  window.addEventListener('touchstart', touch, { once: true, passive: true });
  $('key-statistics').addEventListener('click', () => env.key(44, 32));
  $('key-end').addEventListener('click', () => env.key(41, 0));

  // ------------------------------------------------------------ messages

  // What the latest action said, the feed's or the page's own, for a few seconds.
  function say(text, failed) { ownSaid = { text, failed, at: performance.now() }; showSaid(); }

  function showSaid() {
    const now = performance.now();
    let said = null;
    if (feed && feed.said.serial > 0) {
      if (feed.said.serial !== feedSaidSerial) { feedSaidSerial = feed.said.serial; feedSaidAt = now - feed.said.ageMs; }
      said = { text: feed.said.text, failed: feed.said.failed, at: feedSaidAt };
    }
    if (ownSaid && (!said || ownSaid.at >= said.at)) said = ownSaid;
    const fresh = said && now - said.at < kMessageMs;
    setText($('said'), fresh ? said.text : '');
    $('said').classList.toggle('failed', Boolean(fresh && said.failed));
  }

  // ------------------------------------------------------------ readouts

  const hex = rgb => '#' + rgb.toString(16).padStart(6, '0');

  function showReadouts() {
    const r = feed.readout;
    setText($('r-tick'), thousands(r.tick));
    setText($('r-rate'), thousands(r.ticksPerSecond));
    setText($('r-population'), thousands(r.population));
    setText($('r-generation'), thousands(r.generation));
    setText($('r-fissions'), thousands(r.fissions));
    setText($('r-died'), thousands(r.died));
    setText($('r-extinctions'), thousands(r.extinctions));
    const share = r.screenPixels > 0 ? (100 * r.food / r.screenPixels).toFixed(1) : '0.0';
    setText($('r-food'), `${thousands(r.food)} (${share}%)`);
    const rate = r.restart ? `Rate ${r.rate}%  restart if all die` : `Rate ${r.rate}%  then ${r.newCount} new bugs`;
    setText($('r-answers'), `Seed ${r.seed}  bugs ${r.bugs}\nStandard ${r.standard}  multiplier ${r.multiplier}\n${rate}`);
    $('r-food-colour').style.background = hex(r.foodColour);
    $('r-bug-colour').style.background = hex(r.bugColour);
    setText($('r-bugs-label'), r.foodColour === r.bugColour ? 'bugs (one colour)' : 'bugs');
    setText($('r-statistics'), r.statisticsShown ? 'Statistics: a key turns it' : '');
  }

  function showControls() {
    const c = feed.controls;
    $('step').disabled = !c.paused;
    if (!speedDragging) {
      setText($('speed-label'), paceLabel(c.ticksPerSecondCap));
      const value = c.ticksPerSecondCap <= 0 ? kUnlimited : Math.log10(c.ticksPerSecondCap);
      if (Math.abs(Number(speed.value) - value) > 0.005) speed.value = value;
    }
    const t = feed.timeline;
    setText($('t-range'), `Timeline ${thousands(t.firstTick)}..${thousands(t.frontierTick)}`);
    timeline.title = `Back to any tick: restored from a snapshot (${t.snapshots} kept, every ` +
      `${thousands(t.snapshotEvery)} ticks) and run on exactly; then held`;
    if (!timelineDragging) {
      timeline.min = t.firstTick;
      timeline.max = t.frontierTick;
      if (Number(timeline.value) !== t.tick) timeline.value = t.tick;
      setText($('t-label'), 'tick ' + thousands(t.tick));
    }
  }

  function bugLines(i) {
    const lines = [`Slot ${i.slot} since tick ${i.sinceTick}`];
    if (!i.alive) lines.push(`Died at tick ${i.diedAtTick}`);
    lines.push(`At ${i.x},${i.y} heading ${i.direction}`, `Age ${i.age} energy ${i.energy}`,
               `Generation ${i.generation}`, `Genes ${i.genes.join(' ')}`,
               `Turns ${i.turn.slice(0, 3).map(p => p.toFixed(2)).join(' ')}`,
               `      ${i.turn.slice(3).map(p => p.toFixed(2)).join(' ')}`);
    return lines;
  }

  let inspectedShown = '';
  function showInspected() {
    const i = feed.inspected;
    const key = JSON.stringify(i);
    if (key === inspectedShown) return;
    inspectedShown = key;
    const box = $('inspector');
    box.replaceChildren();
    if (!i.active) {
      const hint = document.createElement('p');
      hint.className = 'hint';
      hint.textContent = 'Click a bug to inspect it';
      box.append(hint);
    } else {
      for (const line of bugLines(i)) {
        const p = document.createElement('p');
        p.textContent = line;
        box.append(p);
      }
      box.lastChild.title = 'Turn probabilities: ahead, 60 left, 120 left, back, 120 right, 60 right';
      const stop = document.createElement('button');
      stop.type = 'button';
      stop.id = 'stop-inspecting';
      stop.textContent = 'Stop inspecting';
      stop.addEventListener('click', () => { if (env.live()) module()._WebInspectNone(); refresh(true); env.focus(); });
      box.append(stop);
    }
    env.redraw();  // the outline on the picture follows
  }

  // ------------------------------------------------------------ charts

  const chartWidth = () => Math.max(200, Math.floor($('c-population-run').clientWidth || 300));
  // A tick or a value in at most five characters: 950, 12k, 1.2M, as the desktop's charts mark them.
  const short = v => {
    const a = Math.abs(v);
    if (a >= 1e6) return (v / 1e6).toFixed(a >= 1e7 ? 0 : 1) + 'M';
    if (a >= 1e4) return (v / 1e3).toFixed(0) + 'k';
    if (a >= 1e3) return (v / 1e3).toFixed(1) + 'k';
    return String(Math.round(v * 100) / 100);
  };
  const marks = (u, splits) => splits.map(short);
  const axes = () => [
    { stroke: '#999', grid: { stroke: '#2a2a2a' }, ticks: { stroke: '#444' }, size: 30, values: marks },
    { stroke: '#999', grid: { stroke: '#2a2a2a' }, ticks: { stroke: '#444' }, size: 48, values: marks },
  ];
  const tickSeries = { label: 'tick', value: (u, v) => (v == null ? '' : thousands(v)) };
  let charts = null;

  function makeCharts() {
    const width = chartWidth();
    const common = (title, height) => ({
      title, width, height, scales: { x: { time: false } }, axes: axes(), legend: { live: true },
      cursor: { drag: { x: false, y: false }, points: { show: false } },
    });
    const band = (title, colour) => new uPlot({
      ...common(title, 100),
      series: [tickSeries, { label: 'lowest', stroke: colour, width: 1, points: { show: false } },
               { label: 'highest', stroke: colour, width: 1, points: { show: false } }],
      bands: [{ series: [2, 1], fill: colour + '99' }],
    }, [[], [], []], document.createElement('div'));
    const line = (title, colour, name) => new uPlot({
      ...common(title, 100), series: [tickSeries, { label: name, stroke: colour, width: 1, points: { show: false } }],
    }, [[], []], document.createElement('div'));
    // The mean turns stacked from "ahead" up: each series is the sum up to its own, its legend its own share.
    const own = (u, v, si, i) => {
      if (v == null || i == null) return '';
      const below = si > 1 ? u.data[si - 1][i] : 0;
      return (v - (below || 0)).toFixed(3);
    };
    const turns = new uPlot({
      ...common('Mean turns, whole run', 130),
      scales: { x: { time: false }, y: { range: [0, 1] } },
      series: [tickSeries,
        ...kTurnNames.map((label, k) => ({ label, stroke: kTurnColours[k], width: 1, value: own, points: { show: false },
                                            fill: k === 0 ? kTurnColours[0] : undefined })),
        { label: 'even', stroke: '#ffffffa0', width: 1, dash: [4, 3], points: { show: false }, value: (u, v) => (v == null ? '' : '1/6') }],
      bands: kTurnColours.slice(1).map((fill, k) => ({ series: [k + 2, k + 1], fill })),
    }, [[], [], [], [], [], [], [], []], document.createElement('div'));
    // Each gene's spread now: whiskers to the extremes, a box between the quartiles, the median across it.
    const kSpreadNames = ['lowest', 'lower quartile', 'median', 'upper quartile', 'highest', 'mean'];
    const spread = new uPlot({
      ...common('Genes now', 120),
      scales: { x: { time: false, range: [0.5, 6.5] } },
      axes: [{ ...axes()[0], splits: () => [1, 2, 3, 4, 5, 6], values: (u, splits) => splits.map(v => 'g' + v) },
             axes()[1]],
      series: [{ label: 'gene', value: (u, v) => (v == null ? '' : 'g' + v) },
        ...kSpreadNames.map(label => ({ label, stroke: '#bbb', paths: () => null, points: { show: false },
                                         value: (u, v) => (v == null ? '' : label === 'mean' ? v.toFixed(2) : String(v)) }))],
      hooks: { draw: [drawSpread] },
    }, [[], [], [], [], [], [], []], document.createElement('div'));
    charts = {
      populationRun: band('Population, whole run', kPopulation),
      populationRecent: line('Population, recent', kPopulation, 'population'),
      foodRun: band('Food, whole run', kFood),
      foodRecent: line('Food, recent', kFood, 'food'),
      turnsRun: turns,
      spread,
    };
    const places = { populationRun: 'c-population-run', populationRecent: 'c-population-recent', foodRun: 'c-food-run',
                     foodRecent: 'c-food-recent', turnsRun: 'c-turns-run', spread: 'c-spread' };
    for (const [name, chart] of Object.entries(charts)) $(places[name]).replaceChildren(chart.root);
  }

  function drawSpread(u) {
    const ctx = u.ctx;
    const [, low, q1, median, q3, high] = u.data;
    ctx.save();
    for (let i = 0; i < u.data[0].length; ++i) {
      const x = u.valToPos(u.data[0][i], 'x', true);
      const y = v => u.valToPos(v, 'y', true);
      const half = 8 * devicePixelRatio;
      ctx.strokeStyle = '#a0a0a0';
      ctx.lineWidth = devicePixelRatio;
      ctx.beginPath();
      ctx.moveTo(x, y(low[i]));
      ctx.lineTo(x, y(high[i]));
      ctx.stroke();
      ctx.fillStyle = kTurnColours[i];
      const top = y(q3[i]);
      ctx.fillRect(x - half, top, 2 * half, Math.max(2, y(q1[i]) - top));
      ctx.strokeStyle = '#fff';
      ctx.beginPath();
      ctx.moveTo(x - half - 1, y(median[i]));
      ctx.lineTo(x + half + 1, y(median[i]));
      ctx.stroke();
    }
    ctx.restore();
  }

  // The charts' data from the feed's arrays, when a sample has come (or the world moved).
  function showCharts(now, force) {
    const r = feed.readout;
    if (!charts) makeCharts();
    const recentBase = layout.recent + layout.recentArray.first;
    const key = [int32(recentBase), int32(layout.recent + layout.recentArray.count),
                 int32(layout.run + layout.runArray.count), int64(layout.run + layout.runArray.width), r.worldSerial,
                 r.tick].join();
    if (key === chartKey || (!force && now - lastChartMs < kChartEveryMs[pacing()])) return;
    chartKey = key;
    lastChartMs = now;
    const recent = recentSamples();
    const { buckets } = runBuckets();
    const ticks = buckets.map(b => b.start);
    charts.populationRun.setData([ticks, buckets.map(b => b.populationLow), buckets.map(b => b.populationHigh)]);
    charts.foodRun.setData([ticks, buckets.map(b => b.foodLow), buckets.map(b => b.foodHigh)]);
    const recentTicks = recent.map(s => s.tick);
    charts.populationRecent.setData([recentTicks, recent.map(s => s.population)]);
    charts.foodRecent.setData([recentTicks, recent.map(s => s.food)]);
    const stacked = [ticks];
    for (let k = 0; k < 6; ++k) {
      stacked.push(buckets.map(b => {
        if (!b.first.alive) return null;
        let sum = 0;
        for (let j = 0; j <= k; ++j) sum += b.first.turn[j];
        return sum;
      }));
    }
    stacked.push(buckets.map(b => (b.first.alive ? 1 / 6 : null)));
    charts.turnsRun.setData(stacked);
    const columns = [[1, 2, 3, 4, 5, 6], [], [], [], [], [], []];
    for (const s of r.spread) for (let j = 0; j < 6; ++j) columns[j + 1].push(r.alive ? s[j] : null);
    charts.spread.setData(columns);
    const genes = r.alive ? `Genes now, ${Math.min(...r.spread.map(s => s[0]))}..${Math.max(...r.spread.map(s => s[4]))}`
                          : 'Genes now: no bug lives';
    setText(charts.spread.root.querySelector('.u-title'), genes);
    // The legend of the turns: each turn's colour and its mean now.
    const legend = $('c-turns-now');
    if (legend.childElementCount === 0) {
      for (let k = 0; k < 6; ++k) {
        const item = document.createElement('span');
        item.innerHTML = `<span class="swatch" style="background:${kTurnColours[k]}"></span><span></span>`;
        legend.append(item);
      }
    }
    for (let k = 0; k < 6; ++k)
      setText(legend.children[k].lastChild, r.alive ? `${kTurnNames[k]} ${r.turn[k].toFixed(3)} now` : kTurnNames[k]);
  }

  // ------------------------------------------------------------ the picture: zoom, pan, hover, click

  // Fitted whole (zoom 0), or zoom whole device pixels per emulated pixel with emulated (0, 0) at (x, y).
  const view = { zoom: 0, x: 0, y: 0 };
  const kMostZoom = 32, kDragDistance = 4;

  function keepInView() {
    const fit = (origin, size, room) => (size <= room ? Math.floor((room - size) / 2) : Math.min(0, Math.max(room - size, origin)));
    view.x = fit(view.x, native.width * view.zoom, screen.width);
    view.y = fit(view.y, native.height * view.zoom, screen.height);
  }

  // Where emulated (0, 0) is drawn on the canvas, and how large a pixel is.
  function shown() {
    if (view.zoom > 0) return { x: view.x, y: view.y, w: view.zoom, h: view.zoom };
    return { x: 0, y: 0, w: screen.width / native.width, h: screen.height / native.height };
  }

  // Whole factors around a point: the emulated pixel under it stays there; at
  // the fitted picture's own scale or below, the picture fits again.
  function zoomBy(steps, cx, cy) {
    if (!native.width) return;
    const fitted = Math.max(screen.width / native.width, screen.height / native.height);
    let next = view.zoom + (steps > 0 ? 1 : -1);
    if (view.zoom === 0) next = steps > 0 ? Math.floor(fitted) + 1 : 0;
    if (next <= fitted) next = 0;
    if (next === view.zoom) return;
    const s = shown();
    const ex = (cx - s.x) / s.w, ey = (cy - s.y) / s.h;
    view.zoom = Math.min(next, kMostZoom);
    if (view.zoom > 0) {
      view.x = Math.round(cx - ex * view.zoom);
      view.y = Math.round(cy - ey * view.zoom);
      keepInView();
    }
    env.redraw();
  }

  // The zoomed picture, every emulated pixel a square block; false when fitted (the page draws that).
  function drawZoomed(context) {
    if (view.zoom === 0) return false;
    keepInView();
    context.fillStyle = '#000';
    context.fillRect(0, 0, screen.width, screen.height);
    context.imageSmoothingEnabled = false;
    context.drawImage(native, view.x, view.y, native.width * view.zoom, native.height * view.zoom);
    return true;
  }

  // The inspected bug's square outlined just outside it.
  function drawOutline(context) {
    const i = feed?.inspected;
    if (!i || !i.active || !i.alive) return;
    const s = shown();
    const left = Math.floor(s.x + (i.x - 1) * s.w) - 2, top = Math.floor(s.y + (i.y - 1) * s.h) - 2;
    const right = Math.ceil(s.x + (i.x + 2) * s.w) + 1, bottom = Math.ceil(s.y + (i.y + 2) * s.h) + 1;
    context.lineWidth = 1;
    for (let ring = 0; ring < 2; ++ring) {
      context.strokeStyle = ring === 0 ? '#fff' : '#000';
      context.strokeRect(left - ring + 0.5, top - ring + 0.5, right - left + 2 * ring, bottom - top + 2 * ring);
    }
  }

  // A pointer event's place on the canvas, in canvas pixels, and the emulated pixel there (or null).
  function canvasPoint(event) {
    const box = screen.getBoundingClientRect();
    return [(event.clientX - box.left) * screen.width / box.width, (event.clientY - box.top) * screen.height / box.height];
  }
  function pixelAt(cx, cy) {
    const s = shown();
    const ex = Math.floor((cx - s.x) / s.w), ey = Math.floor((cy - s.y) / s.h);
    return ex >= 0 && ey >= 0 && ex < native.width && ey < native.height ? [ex, ey] : null;
  }

  const pointers = new Map();  // the pointers down on the picture: id -> {x, y, downX, downY}
  let dragged = false, pinch = 0, hover = null, hoverClient = null;

  screen.addEventListener('wheel', event => {
    if (!env.live()) return;
    event.preventDefault();
    if (event.deltaY !== 0) zoomBy(event.deltaY < 0 ? 1 : -1, ...canvasPoint(event));
  }, { passive: false });

  screen.addEventListener('pointerdown', event => {
    if (event.button !== 0) return;
    screen.setPointerCapture(event.pointerId);
    const [x, y] = canvasPoint(event);
    pointers.set(event.pointerId, { x, y, downX: x, downY: y });
    if (pointers.size === 1) dragged = false;
    if (pointers.size === 2) { dragged = true; pinch = spreadOf(); }
  });

  function spreadOf() {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  }

  screen.addEventListener('pointermove', event => {
    const [x, y] = canvasPoint(event);
    if (event.pointerType === 'mouse') {
      hover = pixelAt(x, y);
      hoverClient = [event.clientX, event.clientY];
    }
    const p = pointers.get(event.pointerId);
    if (!p) return;
    const ratio = window.devicePixelRatio || 1;
    if (Math.abs(x - p.downX) + Math.abs(y - p.downY) > kDragDistance * ratio) dragged = true;
    if (pointers.size === 2) {
      // Two fingers apart or together: a zoom step for every quarter more or less.
      const now = spreadOf();
      if (now > pinch * 1.25 || now < pinch / 1.25) {
        const [a, b] = [...pointers.values()];
        zoomBy(now > pinch ? 1 : -1, (a.x + b.x) / 2, (a.y + b.y) / 2);
        pinch = now;
      }
    } else if (dragged && view.zoom > 0) {
      view.x += Math.round(x - p.x);
      view.y += Math.round(y - p.y);
      env.redraw();
    }
    p.x = x;
    p.y = y;
  });

  function pointerUp(event) {
    const p = pointers.get(event.pointerId);
    if (!p) return;
    pointers.delete(event.pointerId);
    if (event.type !== 'pointerup' || dragged || !env.live()) return;
    const at = pixelAt(p.x, p.y);
    if (at) module()._WebInspectAt(at[0], at[1]);
    else module()._WebInspectNone();
    refresh(true);
  }
  screen.addEventListener('pointerup', pointerUp);
  screen.addEventListener('pointercancel', pointerUp);
  screen.addEventListener('pointerleave', event => { if (event.pointerType === 'mouse') hover = null; });

  // A bug under the pointer: who it is, and that a click inspects it.
  function showTip() {
    const tip = $('tip');
    const bug = hover && env.live() ? module().UTF8ToString(module()._WebBugAt(hover[0], hover[1])) : '';
    if (!bug) { tip.hidden = true; return; }
    const b = JSON.parse(bug);
    setText(tip, `Slot ${b.slot}: energy ${b.energy}, age ${b.age},\ngeneration ${b.generation}; a click inspects it`);
    const box = $('screen-box').getBoundingClientRect();
    tip.style.left = `${hoverClient[0] - box.left + 14}px`;
    tip.style.top = `${hoverClient[1] - box.top + 14}px`;
    tip.hidden = false;
  }

  // ------------------------------------------------------------ each frame

  // The feed read and shown; force: at once, charts and all (after a click).
  const pacing = () => (feed && !feed.controls.paused && feed.controls.ticksPerSecondCap === 0 ? 'running' : 'watched');

  function refresh(force = false) {
    if (!env.live()) return null;
    const now = performance.now();
    if (!force && feed && now - lastReadoutMs < kReadoutsEveryMs[pacing()]) return feed;
    lastReadoutMs = now;
    const m = module();
    viewsFor(m);
    feed = JSON.parse(m.UTF8ToString(m._WebPanelState()));
    const stale = feed.readout.worldSerial === staleSerial;
    body.classList.toggle('stale', stale);
    showControls();
    showSaid();
    if (!stale) {
      showReadouts();
      showSteer();
      showInspected();
      showCharts(now, force);
      showTip();
    }
    return feed;
  }

  return {
    refresh,
    say,
    drawZoomed,
    drawOutline,
    // A new screen: the world the feed holds until the run has started its own is stale.
    opened(m) {
      layout = null;
      views = null;
      feed = null;
      chartKey = '';
      inspectedShown = '';
      edit.editing = false;
      view.zoom = 0;
      hover = null;
      $('tip').hidden = true;
      staleSerial = m._WebWorldSerial();
      body.classList.add('stale');
    },
    state: () => feed,
    // What each chart was given, as plain arrays: [x, series...].
    chartData: () => (charts ? Object.fromEntries(Object.entries(charts).map(([name, u]) =>
      [name, u.data.map(column => Array.from(column))])) : null),
    view: () => ({ ...view }),
    zoomBy,
    pixelAt,
  };
};
