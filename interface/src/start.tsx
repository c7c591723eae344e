import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { forgetSentAhead } from '@/ipc/bridge';
import '@/i18n';
import { holdMotionWhileAway } from '@/lib/motion-away';
import '@/styles/index.css';
import { App } from './App';

holdMotionWhileAway();

const root = document.getElementById('root');
if (root) {
  // The first screen is rendered, and its effects run, as soon as this chunk
  // runs: its calls take the answers to what the entry script sent ahead, and
  // its other commands leave before the first layout and paint instead of
  // after them.
  const reactRoot = createRoot(root);
  flushSync(() =>
    reactRoot.render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
  );
  forgetSentAhead();
}
