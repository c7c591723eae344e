import type { Config } from 'tailwindcss';

const tokenColour = (name: string) => `hsl(var(--${name}) / <alpha-value>)`;
const plainColour = (name: string) => `var(--${name})`;

const semantic = [
  'background',
  'foreground',
  'card',
  'card-foreground',
  'primary',
  'primary-foreground',
  'secondary',
  'secondary-foreground',
  'muted',
  'muted-foreground',
  'destructive',
  'destructive-foreground',
  'border',
  'input',
  'ring',
];

const statusTones = ['trial', 'active', 'warning', 'error', 'info', 'offline'];

const colours: Record<string, string> = { 'brand-corporate': plainColour('brand-corporate') };
for (const name of semantic) colours[name] = tokenColour(name);
for (const tone of statusTones) {
  colours[`status-${tone}`] = plainColour(`status-${tone}`);
  colours[`status-${tone}-bg`] = plainColour(`status-${tone}-bg`);
}

// "animate-pulse": down to half opacity at the middle of a 2 s cycle and back, on the curve
// cubic-bezier(.4, 0, .6, 1), drawn as PULSE_STEPS still frames a cycle, each held until the next.
// The window paints without compositing: a fade drawn at the screen's rate paints the dot and hands
// the window to the display sixty times a second, which in a window left alone all day (the shell's
// "Connected" pill) cost a tenth of a core; a frame held a quarter of a second costs a fifteenth of
// that and still reads as the same pulse.
const PULSE_STEPS = 8;
const PULSE_CURVE = [0.4, 0, 0.6, 1] as const;

// The curve's progress at time x (0..1), found by halving on its parameter.
function eased(x: number) {
  const [x1, y1, x2, y2] = PULSE_CURVE;
  const along = (s: number, a: number, b: number) => 3 * (1 - s) ** 2 * s * a + 3 * (1 - s) * s ** 2 * b + s ** 3;
  let low = 0;
  let high = 1;
  for (let round = 0; round < 40; round += 1) {
    const middle = (low + high) / 2;
    if (along(middle, x1, x2) < x) low = middle;
    else high = middle;
  }
  return along((low + high) / 2, y1, y2);
}

function pulseFrames() {
  const frames: Record<string, { opacity: string }> = {};
  for (let step = 0; step < PULSE_STEPS; step += 1) {
    const at = step / PULSE_STEPS;
    const faded = at <= 0.5 ? eased(at * 2) : 1 - eased(at * 2 - 1);
    frames[`${at * 100}%`] = { opacity: (1 - faded / 2).toFixed(3) };
  }
  return frames;
}

export default {
  content: ['./index.html', './src/**/*.{ts,tsx}'],
  theme: {
    screens: {
      sm: '640px',
      lg: '1024px',
    },
    extend: {
      colors: colours,
      keyframes: { pulse: pulseFrames() },
      animation: { pulse: 'pulse 2s step-end infinite' },
      // A card's shadow is drawn with sharp edges, no blur. The window paints without compositing,
      // where a blurred shadow is worked out again over the whole of every area repainted inside its
      // card (a list scrolled, rows arriving), and that took most of a long list's frame. Three sharp
      // layers read as the soft small shadow they stand for.
      boxShadow: {
        card: '0 1px 0 0 rgb(0 0 0 / 0.06), 0 2px 0 0 rgb(0 0 0 / 0.03), 0 0 0 1px rgb(0 0 0 / 0.02)',
      },
      borderRadius: {
        lg: 'var(--radius)',
        md: 'calc(var(--radius) - 2px)',
        sm: 'calc(var(--radius) - 4px)',
      },
      fontFamily: {
        sans: [
          'Inter',
          'ui-sans-serif',
          'system-ui',
          'sans-serif',
          'Apple Color Emoji',
          'Segoe UI Emoji',
          'Segoe UI Symbol',
          'Noto Color Emoji',
        ],
        mono: [
          'JetBrains Mono',
          'ui-monospace',
          'SFMono-Regular',
          'Menlo',
          'Monaco',
          'Consolas',
          'Liberation Mono',
          'Courier New',
          'monospace',
        ],
      },
    },
  },
  plugins: [],
} satisfies Config;
