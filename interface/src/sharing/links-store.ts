import { createAreaStore } from '@/lib/area-store';

export const useLinksStore = createAreaStore();
