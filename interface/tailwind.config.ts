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

export default {
  content: ['./index.html', './src/**/*.{ts,tsx}'],
  // Words of the code that read as utilities but are none: the window's blur event.
  blocklist: ['blur'],
  theme: {
    screens: {
      sm: '640px',
      lg: '1024px',
    },
    extend: {
      colors: colours,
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
